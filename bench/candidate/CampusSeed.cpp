/*
 * Fills a running server with a made-up course, its students and a complete exam, by sending rows
 * to the server's /apply call under the service key. All writing goes through insert, which cuts
 * rows into packets and accepts a packet only when the server reports it committed. The year,
 * semester and password are fixed when the object is made, so students, course and exam of one
 * object fit together. seedStudents stores the department, users, course and enrolment, and
 * seedExam stores the exam with its pictures, items, blanks and essays. Both stop at the first
 * failure and leave what was already stored.
 */
#include "CampusSeed.h"

#include "AcademicYear.h"
#include "ApiService.h"
#include "DemoPicture.h"
#include "PasswordSubstitution.h"
#include "WireMessages.h"

#include <httplib.h>
#include <QRandomGenerator>
#include <QThread>
#include <thread>
#include <vector>

namespace xumexam::bench {

namespace {

// The course's name goes into both the course row and the exam row, and the department's into both
// the department list and each user, so each is kept in one place.
const QString kCourse = QStringLiteral("解剖學");
const QString kDepartment = QStringLiteral("醫學系");
constexpr int kFirstPictureId = 900001;

// Qt takes up to two digits after a percent sign, so the second marker is %29 and the 01 stays as
// text: year 113 and semester 1 give 113101. The course, the enrolment and the exam are tied by
// this value and must all take it from here.
QString courseId(int year, int semester)
{
    return QStringLiteral("%1%2901").arg(year).arg(semester);
}

} // namespace

QString CampusSeed::drawPassword()
{
    static const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ";
    QString password;
    for (int i = 0; i < 12; ++i)
        password += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return password;
}

// The password is drawn once per object and shared by all the students it seeds, so a new object
// cannot log in students seeded by an earlier one.
CampusSeed::CampusSeed(QString host, int port, QString serviceKey)
    : m_host(std::move(host)), m_port(port), m_serviceKey(std::move(serviceKey)), m_password(drawPassword())
{
    // Taken from today's date, so that the seeded course and exam belong to the current semester.
    const AcademicYear now = AcademicYear::of(QDate::currentDate());
    m_year = now.year;
    m_semester = now.semester;
}

// Makes its own client on each call and only reads the members, which lets seedStudents run it on
// several threads at once. No rows means no request and true.
bool CampusSeed::insert(const char *provider, const QVector<QVariantMap> &rows, QString *error)
{
    httplib::Client client(m_host.toStdString(), m_port);
    client.set_read_timeout(120, 0);
    client.set_default_headers({{ServiceKeyHeader, m_serviceKey.toStdString()}});
    constexpr int kRowsPerPacket = 500;
    // Each packet is a request of its own: 1200 rows go as 500, 500 and 200. When a later one
    // fails, the earlier ones have already been committed.
    for (int first = 0; first < rows.size(); first += kRowsPerPacket) {
        QVector<Change> changes;
        for (int i = first; i < qMin(first + kRowsPerPacket, int(rows.size())); ++i)
            changes << Change{ChangeKind::Insert, -1, {}, rows.at(i)};
        const QByteArray body = wire::encode(ApplyRequest{QString::fromLatin1(provider), {}, 0, changes});
        const auto result = client.Post("/apply", body.constData(), size_t(body.size()), "application/cbor");
        ApplyReply reply;
        QString problem;
        // The order of the tests matters: status and body may be read only once a result is there,
        // and committed only after the reply was decoded. On failure the error holds up to 200
        // characters of the body, or the transport error when no reply came.
        if (!result || result->status != 200 ||
            !wire::decode(QByteArray::fromStdString(result->body), &reply, &problem) || !reply.committed) {
            *error = QStringLiteral("seeding %1 failed: %2")
                         .arg(QString::fromLatin1(provider),
                              result ? QString::fromStdString(result->body).left(200)
                                     : QString::fromStdString(httplib::to_string(result.error())));
            return false;
        }
    }
    return true;
}

// Userids count up from firstUserid while the names count from 1. The year and semester are sent
// as text here, whereas seedExam sends them as numbers.
bool CampusSeed::seedStudents(int firstUserid, int count, QString *error)
{
    const QString year = QString::number(m_year);
    const QString semester = QString::number(m_semester);
    QVector<QVariantMap> users, enrolment;
    for (int i = 0; i < count; ++i) {
        const QString id = QString::number(firstUserid + i);
        users << QVariantMap{{QStringLiteral("userid"), id},
                             {QStringLiteral("username"), QStringLiteral("考生%1").arg(i + 1)},
                             {QStringLiteral("usertype"), QStringLiteral("1")},
                             {QStringLiteral("userpwd"), PasswordSubstitution::apply(m_password)},
                             {QStringLiteral("status"), QStringLiteral("1")},
                             {QStringLiteral("depname"), kDepartment}};
        enrolment << QVariantMap{{QStringLiteral("syear"), year},
                                 {QStringLiteral("sem"), semester},
                                 {QStringLiteral("seqno"), courseId(m_year, m_semester)},
                                 {QStringLiteral("userid"), id}};
    }
    const QVariantMap course{{QStringLiteral("syear"), year},
                             {QStringLiteral("sem"), semester},
                             {QStringLiteral("seqno"), courseId(m_year, m_semester)},
                             {QStringLiteral("chineseco"), kCourse},
                             {QStringLiteral("userid"), QStringLiteral("2100001")}};
    // The department goes first because every user row names it.
    if (!insert("ExamDeptProvider", {{{QStringLiteral("dept"), kDepartment}}}, error))
        return false;
    // The server hashes each password as it stores it; a campus's thousands go in side by side.
    const int seederCount = std::max(8, QThread::idealThreadCount());
    std::vector<std::thread> seeders;
    // One slot for each thread, sized before any thread starts, so the threads write their errors
    // without a lock. An empty slot means that the thread's part went in.
    std::vector<QString> problems(static_cast<size_t>(seederCount));
    // Rounded up so that no user is left over: 2001 users on 8 threads make shares of 251, and the
    // last thread takes 244. With 3 users the share is 1 and five threads find an empty part and
    // send nothing.
    const qsizetype share = (users.size() + seederCount - 1) / seederCount;
    for (int t = 0; t < seederCount; ++t) {
        seeders.emplace_back([&, t] {
            const QVector<QVariantMap> part = users.mid(t * share, share);
            if (!part.isEmpty())
                insert("ExamUserProvider", part, &problems[size_t(t)]);
        });
    }
    // All threads must be joined before the slots are read, and also before returning, since they
    // use this function's local variables.
    for (std::thread &seeder : seeders)
        seeder.join();
    // If several threads failed, the error of the lowest thread index is the one reported.
    for (const QString &problem : problems) {
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
    }
    // Enrolment comes last, when both the users and the course it joins are stored.
    return insert("ExamCourseProvider", {course}, error) &&
           insert("ExamCourseUserProvider", enrolment, error);
}

// Writes to exam only after every insert has succeeded, so on false the caller's value is
// unchanged.
bool CampusSeed::seedExam(int examid, const QDateTime &start, CampusExam *exam, QString *error, int items)
{
    QRandomGenerator *random = QRandomGenerator::system();
    // The upper bound is excluded, so the code has six digits, 100000 to 999999. It is stored as
    // Examidkey and also handed back in exam.
    const qint64 code = random->bounded(100000, 1000000);
    const QVariantMap row{{QStringLiteral("examid"), examid},
                          {QStringLiteral("examyear"), m_year},
                          {QStringLiteral("Semester"), m_semester},
                          {QStringLiteral("CourseID"), courseId(m_year, m_semester)},
                          {QStringLiteral("coursename"), kCourse},
                          {QStringLiteral("examtype"), QStringLiteral("期中考")},
                          {QStringLiteral("examdate"), start},
                          {QStringLiteral("examtime"), 100},
                          {QStringLiteral("teacher"), QStringLiteral("林志明")},
                          {QStringLiteral("creatorid"), 2100001},
                          {QStringLiteral("email"), 0},
                          {QStringLiteral("ChoiceQuiz"), 1},
                          {QStringLiteral("FillQuiz"), 1},
                          {QStringLiteral("AnsQuiz"), 1},
                          {QStringLiteral("ExamN"), 0},
                          {QStringLiteral("ExamCheck"), 1},
                          {QStringLiteral("Examidkey"), code},
                          {QStringLiteral("isopen"), 1},
                          {QStringLiteral("ExamInf"), 1},
                          {QStringLiteral("ExamMinute"), 0}};
    QVector<QVariantMap> pictures, itemRows, blanks, essays;
    // Each exam gets its own block of PictureItems ids, chosen by the last three digits of its
    // examid: 822000 starts at 900001, 822001 one block later. Exams whose last three digits agree
    // would share a block.
    const int firstPicture = kFirstPictureId + (examid % 1000) * PictureItems;
    for (int p = 0; p < PictureItems; ++p)
        pictures << QVariantMap{{QStringLiteral("id"), firstPicture + p},
                                {QStringLiteral("examid"), examid},
                                {QStringLiteral("imagecode"), firstPicture + p},
                                {QStringLiteral("image"), DemoPicture::dots(p % 6 + 1)},
                                {QStringLiteral("creatorid"), 2100001},
                                {QStringLiteral("CFAcategory"), 2}};
    const QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                              QStringLiteral("D")};
    // The right answers go round A, B, C, D. The first PictureItems items refer to a picture by
    // the ids given above and the others carry 0.
    for (int i = 0; i < items; ++i) {
        QVariantMap item{{QStringLiteral("examid"), examid},
                         {QStringLiteral("question"),
                          QStringLiteral("第 %1 題：下列關於人體構造的敘述，何者正確？").arg(i + 1)},
                         {QStringLiteral("choicea"), QStringLiteral("肱骨屬於上肢骨")},
                         {QStringLiteral("choiceb"), QStringLiteral("股骨屬於上肢骨")},
                         {QStringLiteral("choicec"), QStringLiteral("肋骨共有十對")},
                         {QStringLiteral("choiced"), QStringLiteral("以上皆非")},
                         {QStringLiteral("Answer"), letters.at(i % 4)},
                         {QStringLiteral("isimage"), i < PictureItems ? firstPicture + i : 0},
                         {QStringLiteral("score"), 2}};
        // Values from 1 to 9, so in a longer exam several items share one.
        for (const char *key : {"orderbyA", "orderbyB", "orderbyC", "orderbyD"})
            item.insert(QString::fromLatin1(key), random->bounded(1, 10));
        // A far wider range, 1 to 999999, in which two items seldom draw the same value.
        for (const char *key : {"OrderbyE", "OrderbyF", "OrderbyG", "OrderbyH", "OrderbyI"})
            item.insert(QString::fromLatin1(key), random->bounded(1, 1000000));
        itemRows << item;
    }
    // Numbered from 1 to match the numbers in brackets in the passage below. Blank 3 has the
    // answer 答3, the same text the monitor's seeding backs up for it.
    for (int k = 1; k <= Blanks; ++k)
        blanks << QVariantMap{{QStringLiteral("ExamYear"), m_year},
                              {QStringLiteral("ExamSemester"), m_semester},
                              {QStringLiteral("examid"), examid},
                              {QStringLiteral("idseq"), k},
                              {QStringLiteral("FillAns"), QStringLiteral("答%1").arg(k)},
                              {QStringLiteral("Score"), 4}};
    for (int q = 1; q <= Essays; ++q)
        essays << QVariantMap{
            {QStringLiteral("examid"), examid},
            {QStringLiteral("idseq"), q},
            {QStringLiteral("AnsQuiz"), QStringLiteral("問答第 %1 題：請說明心臟的構造與功能。").arg(q)},
            {QStringLiteral("AnsScore"), 10}};
    const QVariantMap passage{{QStringLiteral("ExamYear"), m_year},
                              {QStringLiteral("ExamSemester"), m_semester},
                              {QStringLiteral("Examid"), examid},
                              {QStringLiteral("ExamCreator"), 2100001},
                              {QStringLiteral("FillQuestion"),
                               QStringLiteral("人體最大的器官是( 1)，最長的骨頭是( 2)，心臟有( 3)個腔室，"
                                              "血液由( 4)送往全身，( 5)負責氣體交換。")}};
    // The exam row goes first and the parts that carry its examid follow; the pictures precede the
    // items that refer to them.
    if (!insert("XumexamidProvider", {row}, error) || !insert("ExamImageProvider", pictures, error) ||
        !insert("ExamitemProvider", itemRows, error) || !insert("ExamFillItemProvider", {passage}, error) ||
        !insert("DSPExamFill", blanks, error) || !insert("ExamAnsProvider", essays, error))
        return false;
    *exam = CampusExam{examid, code, items, Blanks, Essays};
    return true;
}

} // namespace xumexam::bench
