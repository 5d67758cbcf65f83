/*
 * Fills a database with a demo campus: departments, users, courses, exams with their papers and
 * results, and a practice bank. One run does its inserts through a single TransactionWriter, and
 * the summary and account list are printed only after the commit. The clock is read once at
 * construction, and the academic year, semester and exam times all derive from that reading. Ids
 * flow downward: seedCourses hands course ids to examPlans, seedExam gets an exam id from its
 * first insert, and the item ids that follow go to the click log and the class's sittings. Item
 * rows and item ids are matched by position, so their order must stay the same throughout.
 */
#include "DemoCommand.h"

#include "AcademicYear.h"
#include "CommandOutput.h"
#include "Database.h"
#include "DemoClass.h"
#include "DemoPicture.h"
#include "InitCommand.h"
#include "PasswordSubstitution.h"
#include "TransactionWriter.h"

#include <chrono>
#include <numeric>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace xumexam {

namespace {

const QString kDateTimeShown = QStringLiteral("yyyy-MM-dd HH:mm");

// Points of each fill-in blank.
constexpr double FillPoints = 4;

// The first column of every row of a statement over the tool's connection.
bool firstColumn(QSqlDatabase &db, const QString &sql, const QVariantList &values, QVariantList *out,
                 QString *error)
{
    // The values bind to the question marks by position, so they must come in the order the
    // statement names them. Results are appended to what out already holds, and a statement that
    // finds no row still succeeds.
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next())
        out->append(query.value(0));
    return true;
}

// The workstation's tick count, milliseconds since the machine started, as the client takes it.
quint32 tickCount()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count starts again from 0 after 4294967296 ms, about
    // 49.7 days.
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// What the client stamps a row with to find it again.
qint64 tickStamp()
{
    // Clearing the top bit keeps the stamp between 0 and 2147483647, so it fits a signed 32-bit
    // column: a tick count of 2147483653 becomes 5.
    return tickCount() & 0x7fffffff;
}

// Codes that guard an exam come from the secure source, 100000 to 999998.
qint64 examCode()
{
    return QRandomGenerator::system()->bounded(100000, 999999);
}

// Labels for the account list. A role outside 1 to 5 gives an empty string, which accountLines
// pads to a blank column.
QString roleName(int role)
{
    switch (role) {
    case 1:
        return QStringLiteral("student");
    case 2:
        return QStringLiteral("teacher");
    case 3:
        return QStringLiteral("question bank");
    case 4:
        return QStringLiteral("exam office");
    case 5:
        return QStringLiteral("administrator");
    }
    return QString();
}

// An id that is not among the demo accounts gives a default-made account rather than an error, so
// the ids in the course data must match those in DemoContent::accounts().
DemoAccount account(const QString &id)
{
    for (const DemoAccount &a : DemoContent::accounts()) {
        if (a.id == id)
            return a;
    }
    return DemoAccount();
}

// The order of DemoContent::accounts() decides who is picked when several accounts share a role.
// The rehearsal takes its teacher from here (role 5) and the practice bank its creator (role 3).
DemoAccount firstOfRole(int role)
{
    for (const DemoAccount &a : DemoContent::accounts()) {
        if (a.role == role)
            return a;
    }
    return DemoAccount();
}

} // namespace

// Reading the clock once keeps a run that crosses midnight or a change of semester from mixing two
// dates in its rows.
DemoCommand::DemoCommand(Database &database, ChangeResolver &resolver, const ServerClock &clock)
    : m_database(database), m_resolver(resolver), m_now(clock.now())
{
    const AcademicYear year = AcademicYear::of(m_now.date());
    m_year = year.year;
    m_semester = year.semester;
}

// Returns 0 when the campus is committed and otherwise the status that fail gives. The
// short-circuit order matters: the schema must exist before the transaction opens and the first
// query reads examuser.
int DemoCommand::run(CommandOutput &output)
{
    TransactionWriter writer(m_database, m_resolver);
    QString error;
    if (!InitCommand(m_database).ensureSchema(output, &error) || !writer.begin(&error))
        return output.fail(error);

    // Builds one question mark per account, so three accounts give "?,?,?" with their ids bound in
    // the same order. Only the demo accounts are looked up, not the students of the class.
    QVariantList ids, present;
    QStringList marks;
    for (const DemoAccount &a : DemoContent::accounts()) {
        ids << a.id;
        marks << QStringLiteral("?");
    }
    if (!firstColumn(writer.connection(),
                     QStringLiteral("SELECT \"userid\" FROM \"examuser\" WHERE \"userid\" IN (%1)")
                         .arg(marks.join(QLatin1Char(','))),
                     ids, &present, &error))
        return output.fail(error);
    // One existing demo account is enough to stop the run before its first insert, so seeding a
    // second time cannot add a second set of exams. The trim drops the padding a fixed-width
    // column can return.
    if (!present.isEmpty()) {
        return output.fail(
            QStringLiteral("%1 already holds the demo campus (user %2 exists); nothing was changed")
                .arg(m_database.config().describe(), present.first().toString().trimmed()));
    }

    // The summary is collected while seeding and held back until the commit succeeds, so a failed
    // run reports its error and no exam that does not exist.
    QStringList summary;
    if (!seed(writer, &summary, &error) || !writer.commit(&error))
        return output.fail(QStringLiteral("the demo campus was not seeded: %1").arg(error));
    output.line(QStringLiteral("seeded the demo campus of academic year %1, semester %2 (server clock %3):")
                    .arg(m_year)
                    .arg(m_semester)
                    .arg(m_now.toString(kDateTimeShown)));
    for (const QString &line : summary + accountLines())
        output.line(line);
    return 0;
}

// Stops at the first step that fails and leaves the reason in error; the caller then skips the
// commit. Courses must come before the exams, because examPlans needs their ids.
bool DemoCommand::seed(TransactionWriter &writer, QStringList *summary, QString *error)
{
    QStringList courseIds;
    if (!seedDepartments(writer, error) || !seedUsers(writer, error) ||
        !seedCourses(writer, &courseIds, error))
        return false;
    for (const ExamPlan &plan : examPlans(courseIds)) {
        QString line;
        if (!seedExam(writer, plan, &line, error))
            return false;
        *summary << line;
    }
    // The rehearsal is the one exam with a fixed id, so the database may hold it already even when
    // no demo account exists. Inserting it again would use the same examid twice.
    QVariantList rehearsalThere;
    if (!firstColumn(writer.connection(),
                     QStringLiteral("SELECT \"examid\" FROM \"xumexamid\" WHERE \"examid\" = ?"),
                     {RehearsalExamId}, &rehearsalThere, error))
        return false;
    // The line starts out as the message for a kept rehearsal. seedExam overwrites it when the
    // rehearsal is missing and gets inserted, so the same append below serves both cases.
    QString line = QStringLiteral("  kept the rehearsal exam %1 that was there").arg(RehearsalExamId);
    if (rehearsalThere.isEmpty() && !seedExam(writer, rehearsalPlan(), &line, error))
        return false;
    *summary << line;
    // The variable is used again here: seedPractice replaces the rehearsal's text, which has
    // already been appended.
    if (!seedPractice(writer, &line, error))
        return false;
    *summary << line;
    return true;
}

// courseIds must follow the order of DemoContent::courses(), and both need at least two entries,
// since the plans take the first and second by index.
QVector<DemoCommand::ExamPlan> DemoCommand::examPlans(const QStringList &courseIds) const
{
    const QVector<DemoCourse> courses = DemoContent::courses();

    // The anatomy paper: 30 choice items, three of them pictures, a fill-in passage and essays.
    ExamPlan anatomy;
    // This plan is a template: the midterm and the class test below are copies of it. A setting
    // meant for both has to be made before the first copy is taken.
    anatomy.course = courses[0].name;
    anatomy.courseId = courseIds[0];
    anatomy.minutes = 60;
    anatomy.teacher = account(courses[0].teacherId);
    anatomy.items = DemoContent::midtermItems();
    anatomy.itemPoints = 2;
    // Each number is the count of dots in one picture. seedPictureItems offers the choices 3 to 6,
    // so a value outside that range would have no right answer among them.
    anatomy.pictureDots = {3, 5, 6};
    anatomy.withFillAndEssays = true;
    // Dropping the seconds makes the starts fall on whole minutes. At 10:07:42 this is 10:07, so
    // the test below starts at 10:12, which is 4 minutes 18 seconds away.
    const QDateTime thisMinute(m_now.date(), QTime(m_now.time().hour(), m_now.time().minute()));

    // Last week's midterm, closed since its class handed in.
    ExamPlan sat = anatomy;
    // The midterm does not ask for the separate click log, because seedSittings writes view rows
    // for the class itself.
    sat.type = QStringLiteral("期中考");
    sat.start = QDateTime(m_now.date().addDays(-7), QTime(9, 0));
    sat.isOpen = false;
    sat.satByClass = true;

    // Five minutes ahead: listed for students at once, and open for consent right away.
    ExamPlan test = anatomy;
    test.type = QStringLiteral("隨堂測驗");
    test.start = thisMinute.addSecs(5 * 60);
    test.withClickLog = true;

    ExamPlan quiz;
    quiz.course = courses[1].name;
    quiz.courseId = courseIds[1];
    quiz.type = QStringLiteral("小考");
    // Begun half an hour ago and running well past now: whoever tries it may hand in at once.
    quiz.start = thisMinute.addSecs(-30 * 60);
    // With 30 of the 150 minutes gone, about two hours remain: seeded at 10:07, the quiz runs from
    // 09:37 to 12:07.
    quiz.minutes = 150;
    quiz.teacher = account(courses[1].teacherId);
    quiz.items = DemoContent::quizItems();
    quiz.itemPoints = 10;
    return {sat, test, quiz};
}

DemoCommand::ExamPlan DemoCommand::rehearsalPlan() const
{
    // The client gives the rehearsal the server's time as its start; its own date keeps it out
    // of today's listing.
    ExamPlan rehearsal;
    // seedExam writes this id into the row instead of leaving it to the insert. It must be the
    // same id that seed looks for, or the check for an existing rehearsal would miss it.
    rehearsal.fixedId = RehearsalExamId;
    rehearsal.course = QStringLiteral("電腦測驗練習");
    rehearsal.type = QStringLiteral("練習");
    rehearsal.start = QDateTime(m_now.date().addDays(-1), QTime(8, 0));
    rehearsal.minutes = 30;
    rehearsal.teacher = firstOfRole(5);
    rehearsal.items = DemoContent::rehearsalItems();
    rehearsal.itemPoints = 20;
    // No course id is set for the rehearsal, so there is no enrolment to test against. This
    // becomes ExamInf 0 in the exam row.
    rehearsal.enrolledOnly = false;
    return rehearsal;
}

// Adds only what is missing, since examdept may hold rows before the campus is seeded. Named
// departments are matched by name, the staff department by its id 0.
bool DemoCommand::seedDepartments(TransactionWriter &writer, QString *error)
{
    QVariantList stored, staffRow;
    if (!firstColumn(writer.connection(), QStringLiteral("SELECT \"dept\" FROM \"examdept\""), {}, &stored,
                     error) ||
        !firstColumn(writer.connection(), QStringLiteral("SELECT \"id\" FROM \"examdept\" WHERE \"id\" = 0"),
                     {}, &staffRow, error))
        return false;
    // The names are trimmed before comparing, as padding from a fixed-width column would make a
    // stored name look new and add it twice.
    QStringList storedNames;
    for (const QVariant &name : stored)
        storedNames << name.toString().trimmed();
    QVector<QVariantMap> rows;
    // The staff row gives its id explicitly because 0 has to be that exact value. The rows for the
    // other departments leave the id out.
    if (staffRow.isEmpty())
        rows << QVariantMap{{QStringLiteral("id"), 0},
                            {QStringLiteral("dept"), DemoContent::staffDepartment()}};
    for (const QString &name : DemoContent::departments()) {
        if (!storedNames.contains(name))
            rows << QVariantMap{{QStringLiteral("dept"), name}};
    }
    return writer.insert(QStringLiteral("ExamDept"), rows, error);
}

// Writes the demo accounts and the students of the class in one insert, so both kinds of user go
// through the same column mapping.
bool DemoCommand::seedUsers(TransactionWriter &writer, QString *error)
{
    const QStringList departments = DemoContent::departments();
    QVector<QVariantMap> rows;
    for (const DemoAccount &a : DemoContent::accounts() + DemoClass::students()) {
        // The department's place in the list gives its number: the first becomes D01 and the third
        // D03. A department not in the list, such as an empty one, has index -1 and gets an empty
        // depno.
        const int department = int(departments.indexOf(a.department));
        rows << QVariantMap{
            {QStringLiteral("userid"), a.id},
            {QStringLiteral("username"), a.name},
            {QStringLiteral("usertype"), QString::number(a.role)},
            // Stored as the login compares it; the class has none.
            {QStringLiteral("userpwd"),
             a.password.isEmpty() ? QString() : PasswordSubstitution::apply(a.password)},
            {QStringLiteral("email"), a.id + QStringLiteral("@demo.example.edu")},
            {QStringLiteral("depno"),
             department < 0 ? QString() : QStringLiteral("D%1").arg(department + 1, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("sid"), a.sid},
            {QStringLiteral("status"), QStringLiteral("1")},
            {QStringLiteral("depname"), a.department},
        };
    }
    return writer.insert(QStringLiteral("ExamUser"), rows, error);
}

// Appends one id per course to courseIds in the order of DemoContent::courses(), which is what
// lets examPlans use the same index for both lists.
bool DemoCommand::seedCourses(TransactionWriter &writer, QStringList *courseIds, QString *error)
{
    const QString year = QString::number(m_year);
    const QString semester = QString::number(m_semester);
    QVector<QVariantMap> courses, enrolment;
    const QVector<DemoCourse> all = DemoContent::courses();
    for (int i = 0; i < all.size(); ++i) {
        // The id is year, semester and a three-digit counter joined together: with year 113 and
        // semester 1, the first course is 1131001 and the second 1131002.
        const QString seqno = year + semester + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        *courseIds << seqno;
        courses << QVariantMap{{QStringLiteral("syear"), year},
                               {QStringLiteral("sem"), semester},
                               {QStringLiteral("seqno"), seqno},
                               {QStringLiteral("chineseco"), all[i].name},
                               {QStringLiteral("userid"), all[i].teacherId}};
        QStringList students = all[i].studentIds;
        // The whole class joins the first course only, the one examPlans uses for the midterm, so
        // those who sat it are enrolled in it. The two lists are joined without looking for
        // duplicates, so they should not share a student.
        if (i == 0) {
            for (const DemoAccount &member : DemoClass::students())
                students << member.id;
        }
        for (const QString &student : students) {
            enrolment << QVariantMap{{QStringLiteral("syear"), year},
                                     {QStringLiteral("sem"), semester},
                                     {QStringLiteral("seqno"), seqno},
                                     {QStringLiteral("userid"), student}};
        }
    }
    return writer.insert(QStringLiteral("ExamCourse"), courses, error) &&
           writer.insert(QStringLiteral("ExamCourseUser"), enrolment, error);
}

// The exam row goes in first because the rows after it carry its id. On success summary holds one
// line for the console; on failure it is left as it was.
bool DemoCommand::seedExam(TransactionWriter &writer, const ExamPlan &plan, QString *summary, QString *error)
{
    const bool hasFill = plan.withFillAndEssays;
    // Drawn once and kept, so the code printed in the summary is the one stored in Examidkey.
    const qint64 code = examCode();
    QVariantMap exam{
        {QStringLiteral("examyear"), m_year},
        {QStringLiteral("CourseID"), plan.courseId},
        {QStringLiteral("Semester"), m_semester},
        {QStringLiteral("coursename"), plan.course},
        {QStringLiteral("examtype"), plan.type},
        {QStringLiteral("examdate"), plan.start},
        {QStringLiteral("examtime"), plan.minutes},
        {QStringLiteral("teacher"), plan.teacher.name},
        {QStringLiteral("Teacherid"), tickStamp()},
        {QStringLiteral("creatorid"), plan.teacher.id.toLongLong()},
        {QStringLiteral("email"), 0},
        {QStringLiteral("ChoiceQuiz"), 1},
        {QStringLiteral("FillQuiz"), hasFill ? 1 : 0},
        {QStringLiteral("AnsQuiz"), hasFill ? 1 : 0},
        {QStringLiteral("ExamN"), 0},
        {QStringLiteral("ExamCheck"), 1},
        {QStringLiteral("Examidkey"), code},
        {QStringLiteral("isopen"), plan.isOpen ? 1 : 0},
        {QStringLiteral("ExamInf"), plan.enrolledOnly ? 1 : 0},
        {QStringLiteral("ExamMinute"), 0},
    };
    // A negative fixedId means the exam has no fixed id: examid then stays out of the row and
    // insertOne reports the one it got.
    if (plan.fixedId >= 0)
        exam.insert(QStringLiteral("examid"), plan.fixedId);
    // A negative result marks a failed insert, so the id must be checked before other rows refer
    // to it.
    const qint64 examId = writer.insertOne(QStringLiteral("XumExamid"), exam, error);
    if (examId < 0)
        return false;

    // The 0 passed to itemRow stands for an item without a picture.
    QVector<QVariantMap> items;
    for (const DemoChoiceItem &item : plan.items)
        items << itemRow(item, plan, examId, 0);
    // The order in this condition is needed. seedPictureItems appends to items, the insert then
    // stores text and picture items together, and only after that does itemIds hold one id for
    // each row, as the click log needs.
    QVector<qint64> itemIds;
    if (!seedPictureItems(writer, plan, examId, &items, error) ||
        !writer.insert(QStringLiteral("Examitem"), items, error, &itemIds) ||
        (hasFill && !seedFillAndEssays(writer, plan, examId, error)) ||
        (plan.withClickLog && !seedClickLog(writer, plan, examId, items, itemIds, error)))
        return false;
    // Stays empty for an exam nobody has sat, so adding it to the summary line changes nothing
    // there.
    QString sitting;
    if (plan.satByClass && !seedSittings(writer, plan, examId, items, itemIds, &sitting, error))
        return false;

    // The start is compared with the time the command read at construction, so "began" and
    // "starts" agree with the server clock that run prints.
    const QString when =
        plan.fixedId == RehearsalExamId
            ? QStringLiteral("the rehearsal, open to every student at any time")
            : QStringLiteral("%1 %2 for %3 minutes")
                  .arg(plan.start < m_now ? QStringLiteral("began") : QStringLiteral("starts"),
                       plan.start.toString(kDateTimeShown))
                  .arg(plan.minutes);
    *summary = QStringLiteral("  exam %1 %2 %3: %4; %5 choice items%6; exam code %7")
                   .arg(examId)
                   .arg(plan.course, plan.type, when)
                   .arg(items.size())
                   .arg(hasFill ? QStringLiteral(", a fill-in passage and essays") : QString())
                   .arg(code) +
               sitting;
    return true;
}

// Stores the pictures first and then appends one choice item for each, because an item refers to
// its picture by the id the insert returns. The item rows are only collected here; seedExam
// inserts them.
bool DemoCommand::seedPictureItems(TransactionWriter &writer, const ExamPlan &plan, qint64 examId,
                                   QVector<QVariantMap> *items, QString *error)
{
    QVector<QVariantMap> pictures;
    for (int i = 0; i < plan.pictureDots.size(); ++i) {
        // Several passes can fall within the same millisecond and get the same stamp, so adding i
        // gives each picture of the exam its own imagecode.
        pictures << QVariantMap{
            {QStringLiteral("examid"), examId},
            {QStringLiteral("imagecode"), tickStamp() + i},
            {QStringLiteral("CreateDate"), m_now},
            {QStringLiteral("image"), DemoPicture::dots(plan.pictureDots[i])},
            {QStringLiteral("creatorid"), plan.teacher.id.toLongLong()},
            {QStringLiteral("keyword"), QStringLiteral("紅色圓點 %1").arg(plan.pictureDots[i])},
            {QStringLiteral("CFAcategory"), 2}};
    }
    QVector<qint64> pictureIds;
    if (!writer.insert(QStringLiteral("ExamImage"), pictures, error, &pictureIds))
        return false;
    const QStringList letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                 QStringLiteral("D")};
    // Picture ids come back in the order the pictures were inserted, so i also finds the number of
    // dots.
    for (int i = 0; i < pictureIds.size(); ++i) {
        const int dots = plan.pictureDots[i];
        // The choices start at 3 dots, so the count less 3 is the index of the right letter: 5
        // dots give index 2, which is C. An index outside the list would give an empty answer.
        const DemoChoiceItem item{
            QStringLiteral("請看右側圖片：圖中共有幾個紅色圓點？"),
            {QStringLiteral("3 個"), QStringLiteral("4 個"), QStringLiteral("5 個"), QStringLiteral("6 個")},
            letters.value(dots - 3)};
        *items << itemRow(item, plan, examId, pictureIds[i]);
    }
    return true;
}

// Writes sample views for an exam without storing any sitting. Each view names its item by
// position, so items and itemIds must both be in the order in which the items were inserted.
bool DemoCommand::seedClickLog(TransactionWriter &writer, const ExamPlan &plan, qint64 examId,
                               const QVector<QVariantMap> &items, const QVector<qint64> &itemIds,
                               QString *error)
{
    // The keys are read back from the rows rather than from the plan, since only the rows include
    // the picture items.
    QStringList keys;
    for (const QVariantMap &item : items)
        keys << item.value(QStringLiteral("Answer")).toString();
    // Each student's views follow one another from the exam's start.
    QVector<QVariantMap> views;
    QDateTime at;
    QString student;
    // The views of one student must stand together, as the time goes back to the exam's start
    // whenever the userid changes. For a 09:00 start, views of 30 and 45 seconds are stamped
    // 09:00:30 and 09:01:15.
    for (const DemoView &view : DemoContent::midtermViews(keys)) {
        if (view.userid != student)
            at = plan.start;
        student = view.userid;
        at = at.addMSecs(view.milliseconds);
        views << QVariantMap{{QStringLiteral("Examid"), examId},
                             {QStringLiteral("id"), itemIds.value(view.item)},
                             {QStringLiteral("userid"), view.userid},
                             {QStringLiteral("username"), view.name},
                             {QStringLiteral("clicktime"), view.milliseconds},
                             {QStringLiteral("Ans"), view.answer},
                             {QStringLiteral("SAns"), keys.value(view.item)},
                             {QStringLiteral("examtime"), at}};
    }
    return writer.insert(QStringLiteral("ExamClick"), views, error);
}

// Collects the rows of the whole class in memory and inserts them table by table at the end. keys,
// points, itemIds and each sitting's choices and view times are all read with the same item index.
bool DemoCommand::seedSittings(TransactionWriter &writer, const ExamPlan &plan, qint64 examId,
                               const QVector<QVariantMap> &items, const QVector<qint64> &itemIds,
                               QString *summary, QString *error)
{
    QStringList keys;
    QVector<double> points;
    for (const QVariantMap &item : items) {
        keys << item.value(QStringLiteral("Answer")).toString();
        points << item.value(QStringLiteral("score")).toDouble();
    }
    const QStringList fillKeys = DemoContent::fillAnswers();
    QVector<QVariantMap> versions, entries, checks, fills, essays, scores, views;
    // Used for the log keys alone. The answers come from DemoClass, whose fixed seed repeats them,
    // while these keys differ from run to run.
    QRandomGenerator *random = QRandomGenerator::system();
    int graded = 0, below60 = 0;
    QSet<int> versionsDrawn;
    // The answer keys go in because the midterm is built around them: a right answer copies the
    // key and a wrong one is moved off it.
    for (const DemoSitting &sitting : DemoClass::midterm(keys)) {
        const QString &id = sitting.student.id;
        const QString &name = sitting.student.name;
        // The hand-in lies 17 seconds past the full minute: 45 minutes after a 09:00 start gives
        // 09:45:17. The fill-in, essay and score rows all carry this one time.
        const QDateTime handedIn = plan.start.addSecs(sitting.minutes * 60 + 17);
        // A set, so that a version shared by several students counts once in the summary.
        versionsDrawn.insert(sitting.version);
        // The rows the consent, the paper load, the session and the hand-in write.
        entries << QVariantMap{{QStringLiteral("Examid"), examId},
                               {QStringLiteral("Userid"), id.toLongLong()},
                               {QStringLiteral("logdate"), plan.start.addSecs(-120)},
                               {QStringLiteral("logkey"), random->bounded(100000, 999999)}};
        // The times keep the order of a real sitting: log entry two minutes before the start,
        // paper drawn one minute before, first item at the start.
        versions << QVariantMap{{QStringLiteral("Examid"), examId},
                                {QStringLiteral("Userid"), id},
                                {QStringLiteral("OrderSequence"), sitting.version},
                                {QStringLiteral("Examtime"), plan.start.addSecs(-60)}};
        double choiceTotal = 0;
        // Moves forward by each view's length, so the views of one student follow each other
        // without gaps.
        QDateTime at = plan.start;
        // The minute the last choice item was answered, as the session records it; 0 with one left open.
        const int choicesDone = sitting.choices.contains(QString())
                                    ? 0
                                    : int(std::accumulate(sitting.viewMilliseconds.cbegin(),
                                                          sitting.viewMilliseconds.cend(), qint64(0)) /
                                          60000);
        for (int i = 0; i < keys.size(); ++i) {
            // An item left open is an empty string, which differs from its key and so counts as
            // wrong: it is stored with result X and adds no points.
            const bool right = sitting.choices[i] == keys[i];
            choiceTotal += right ? points[i] : 0;
            checks << QVariantMap{
                {QStringLiteral("Userid"), id.toLongLong()},
                {QStringLiteral("UserName"), name},
                {QStringLiteral("Examid"), examId},
                {QStringLiteral("ExamitemID"), itemIds[i]},
                {QStringLiteral("Answer"), keys[i]},
                {QStringLiteral("StudAns"), sitting.choices[i]},
                {QStringLiteral("Score"), points[i]},
                {QStringLiteral("Result"), right ? QStringLiteral("O") : QStringLiteral("X")},
                {QStringLiteral("ExamDate"), plan.start},
                {QStringLiteral("ExamYear"), m_year},
                {QStringLiteral("ExamSemester"), m_semester}};
            // Advanced before the row is built, so examtime marks the end of a view and not its
            // beginning.
            at = at.addMSecs(sitting.viewMilliseconds[i]);
            views << QVariantMap{{QStringLiteral("Examid"), examId},
                                 {QStringLiteral("id"), itemIds[i]},
                                 {QStringLiteral("userid"), id},
                                 {QStringLiteral("username"), name},
                                 {QStringLiteral("clicktime"), sitting.viewMilliseconds[i]},
                                 {QStringLiteral("Ans"), sitting.choices[i]},
                                 {QStringLiteral("SAns"), keys[i]},
                                 {QStringLiteral("examtime"), at}};
        }
        double fillTotal = 0;
        for (int k = 0; k < fillKeys.size(); ++k) {
            // The text must equal the key exactly to earn the points; there is no part credit for
            // a blank.
            const bool right = sitting.fills[k] == fillKeys[k];
            fillTotal += right ? FillPoints : 0;
            // The number is padded to two characters, so the first blank is labelled "( 1)" and
            // the tenth "(10)". The label becomes part of the stored answer, but the comparison
            // above uses the text without it.
            const QString label = QStringLiteral("(%1)").arg(k + 1, 2);
            fills << QVariantMap{{QStringLiteral("ExamYear"), m_year},
                                 {QStringLiteral("ExamSemester"), m_semester},
                                 {QStringLiteral("Userid"), id.toLongLong()},
                                 {QStringLiteral("examid"), examId},
                                 {QStringLiteral("UserName"), name},
                                 // An empty blank is stored as "X", as the hand-in stores it.
                                 {QStringLiteral("Answer"), sitting.fills[k].isEmpty()
                                                                ? QStringLiteral("X")
                                                                : label + sitting.fills[k]},
                                 {QStringLiteral("score"), right ? FillPoints : 0},
                                 {QStringLiteral("idseq"), k + 1},
                                 {QStringLiteral("CreateDate"), handedIn}};
        }
        double essayTotal = 0;
        for (int q = 0; q < sitting.essays.size(); ++q) {
            // Questions are numbered from 1, matching the idseq that seedFillAndEssays gives them.
            QVariantMap essay{
                {QStringLiteral("ExamYear"), m_year}, {QStringLiteral("ExamSemester"), m_semester},
                {QStringLiteral("Userid"), id},       {QStringLiteral("Examid"), examId},
                {QStringLiteral("UserName"), name},   {QStringLiteral("QAns"), sitting.essays[q]},
                {QStringLiteral("seqid"), q + 1},     {QStringLiteral("QCreateDate"), handedIn}};
            // An ungraded paper has no points at all, so Qscore is left out of its row rather than
            // set to 0, which would look like a grade. A graded paper must have one entry for each
            // essay.
            if (!sitting.essayPoints.isEmpty()) {
                essay.insert(QStringLiteral("Qscore"), sitting.essayPoints[q]);
                essayTotal += sitting.essayPoints[q];
            }
            essays << essay;
        }
        // The hand-in's score row; a graded paper's as the teacher's merge leaves it.
        const bool merged = !sitting.essayPoints.isEmpty();
        // DemoClass leaves the last 12 of its 120 students without essay points, so this reaches
        // 108.
        graded += merged ? 1 : 0;
        // The && binds before the ?:, so an ungraded paper never counts as below 60, whatever its
        // choice and fill-in points add up to.
        below60 += merged && choiceTotal + fillTotal + essayTotal < 60 ? 1 : 0;
        // A graded paper with 44 choice, 12 fill-in and 15 essay points gets a TScore of 71 and
        // Combined 1. Ungraded, the same paper keeps the 44 in score, but FScore, QScore and
        // TScore are 0, Combined is 0 and the exam type carries a suffix.
        scores << QVariantMap{
            {QStringLiteral("Userid"), id},
            {QStringLiteral("Examid"), examId},
            {QStringLiteral("UserName"), name},
            {QStringLiteral("examyear"), m_year},
            {QStringLiteral("examsemester"), m_semester},
            {QStringLiteral("coursename"), plan.course},
            {QStringLiteral("examtype"), merged ? plan.type : plan.type + QStringLiteral("(待確)")},
            {QStringLiteral("score"), choiceTotal},
            {QStringLiteral("ExamMinute"), choicesDone},
            {QStringLiteral("FScore"), merged ? fillTotal : 0},
            {QStringLiteral("QScore"), merged ? essayTotal : 0},
            {QStringLiteral("TScore"), merged ? choiceTotal + fillTotal + essayTotal : 0},
            {QStringLiteral("Combined"), merged ? 1 : 0},
            {QStringLiteral("examdate"), plan.start},
            {QStringLiteral("ExamTime"), sitting.minutes},
            {QStringLiteral("CreateDate"), handedIn},
            {QStringLiteral("ExamCategory"), 1}};
    }
    if (!writer.insert(QStringLiteral("ExamLog"), entries, error) ||
        !writer.insert(QStringLiteral("ExamOrderSequence"), versions, error) ||
        !writer.insert(QStringLiteral("ExamCheck"), checks, error) ||
        !writer.insert(QStringLiteral("ExamFillAnswer"), fills, error) ||
        !writer.insert(QStringLiteral("ExamAnsScore"), essays, error) ||
        !writer.insert(QStringLiteral("ExamScore"), scores, error) ||
        !writer.insert(QStringLiteral("ExamClick"), views, error))
        return false;
    *summary = QStringLiteral("; sat by a class of %1 on %2 paper versions, %3 graded (%4 below 60), the "
                              "rest waiting for their essays to be graded")
                   .arg(scores.size())
                   .arg(versionsDrawn.size())
                   .arg(graded)
                   .arg(below60);
    return true;
}

// Builds the row for text and picture items alike. A choice that is missing from the item is
// stored as an empty string, because value() returns one for an index past the end.
QVariantMap DemoCommand::itemRow(const DemoChoiceItem &item, const ExamPlan &plan, qint64 examId,
                                 qint64 pictureId) const
{
    // The sort keys come from the system source, so the order of the items differs between seeded
    // databases even though the class's answers repeat. The upper bound is exclusive: the four
    // keys orderbyA to orderbyD run from 1 to 9, and items may tie.
    QRandomGenerator *random = QRandomGenerator::system();
    const quint32 tick = tickCount();
    QVariantMap row{
        {QStringLiteral("examid"), examId},
        {QStringLiteral("question"), item.question},
        {QStringLiteral("choicea"), item.choices.value(0)},
        {QStringLiteral("choiceb"), item.choices.value(1)},
        {QStringLiteral("choicec"), item.choices.value(2)},
        {QStringLiteral("choiced"), item.choices.value(3)},
        {QStringLiteral("Answer"), item.answer},
        {QStringLiteral("isimage"), pictureId},
        {QStringLiteral("score"), plan.itemPoints},
        {QStringLiteral("Teacherid"), plan.teacher.id.toLongLong()},
        {QStringLiteral("Creatorid"), plan.teacher.id.toLongLong()},
        {QStringLiteral("CreateDate"), m_now},
        {QStringLiteral("Category"), plan.course},
    };
    // The sort keys of the 30 paper versions, drawn as authoring draws them.
    for (const char *key : {"orderbyA", "orderbyB", "orderbyC", "orderbyD"})
        row.insert(QString::fromLatin1(key), random->bounded(1, 10));
    // Each of these keys divides the item's tick count by a fresh number from 1 to 1000: a tick of
    // 5000000 divided by 250 gives 20000. Starting at 1 rules out a division by zero, and the mask
    // keeps the result within 31 bits.
    for (const char *key : {"OrderbyE", "OrderbyF", "OrderbyG", "OrderbyH", "OrderbyI"})
        row.insert(QString::fromLatin1(key), qint64((tick / random->bounded(1u, 1001u)) & 0x7fffffff));
    return row;
}

// Writes the question side of the two written parts: one passage, its blanks with their answers,
// and the essay questions. seedSittings writes the students' side from the same DemoContent lists,
// so a change there reaches both.
bool DemoCommand::seedFillAndEssays(TransactionWriter &writer, const ExamPlan &plan, qint64 examId,
                                    QString *error)
{
    const qint64 creator = plan.teacher.id.toLongLong();
    const QVariantMap passage{
        {QStringLiteral("ExamYear"), m_year},  {QStringLiteral("ExamSemester"), m_semester},
        {QStringLiteral("Examid"), examId},    {QStringLiteral("ExamCreator"), creator},
        {QStringLiteral("CreateDate"), m_now}, {QStringLiteral("FillQuestion"), DemoContent::fillPassage()}};
    QVector<QVariantMap> blanks, essays;
    const QStringList answers = DemoContent::fillAnswers();
    // Blanks are numbered from 1 as in the students' answer rows, so idseq pairs an answer with
    // its blank. The score is the same FillPoints that seedSittings awards.
    for (int i = 0; i < answers.size(); ++i) {
        blanks << QVariantMap{
            {QStringLiteral("ExamYear"), m_year},    {QStringLiteral("ExamSemester"), m_semester},
            {QStringLiteral("examid"), examId},      {QStringLiteral("idseq"), i + 1},
            {QStringLiteral("FillAns"), answers[i]}, {QStringLiteral("Score"), FillPoints},
            {QStringLiteral("CreateDate"), m_now}};
    }
    const QVector<DemoEssay> questions = DemoContent::essays();
    // AnsScore is the most a question can earn; DemoClass scales a student's share by the same
    // points.
    for (int i = 0; i < questions.size(); ++i) {
        essays << QVariantMap{{QStringLiteral("examid"), examId},
                              {QStringLiteral("idseq"), i + 1},
                              {QStringLiteral("AnsQuiz"), questions[i].question},
                              {QStringLiteral("AnsScore"), questions[i].points},
                              {QStringLiteral("Creatorid"), creator},
                              {QStringLiteral("CreateDate"), m_now}};
    }
    return writer.insert(QStringLiteral("ExamFillItem"), {passage}, error) &&
           writer.insert(QStringLiteral("ExamFill"), blanks, error) &&
           writer.insert(QStringLiteral("ExamAns"), essays, error);
}

// Stores one NaCourse row per subject and that subject's questions in NaExam. The two are tied by
// the department and course texts, not by an id, so both must be written from the same subject.
bool DemoCommand::seedPractice(TransactionWriter &writer, QString *summary, QString *error)
{
    const qint64 creator = firstOfRole(3).id.toLongLong();
    QVector<QVariantMap> subjects, items;
    QStringList names;
    for (const DemoSubject &subject : DemoContent::practiceSubjects()) {
        subjects << QVariantMap{{QStringLiteral("Dept"), subject.department},
                                {QStringLiteral("ExamCourse"), subject.course}};
        // Kept for the summary line, where the subjects appear as "department course" separated by
        // commas.
        names << subject.department + QLatin1Char(' ') + subject.course;
        for (const DemoBankItem &bank : subject.items) {
            items << QVariantMap{
                {QStringLiteral("dept"), subject.department},
                // Last year's licensing exam: within the years the practice form offers.
                {QStringLiteral("year"), m_year - 1},
                {QStringLiteral("course"), subject.course},
                {QStringLiteral("type"), subject.type},
                {QStringLiteral("Question"), bank.item.question},
                {QStringLiteral("ChoiceA"), bank.item.choices.value(0)},
                {QStringLiteral("ChoiceB"), bank.item.choices.value(1)},
                {QStringLiteral("ChoiceC"), bank.item.choices.value(2)},
                {QStringLiteral("ChoiceD"), bank.item.choices.value(3)},
                {QStringLiteral("Answer"), bank.item.answer},
                {QStringLiteral("Ansdetail"), bank.explanation},
                {QStringLiteral("usedN"), 0},
                {QStringLiteral("Wrongn"), 0},
                {QStringLiteral("isimage"), 0},
                {QStringLiteral("creatorid"), creator},
                {QStringLiteral("score"), 1},
                {QStringLiteral("CreateDate"), m_now},
                {QStringLiteral("Chapter"), bank.chapter},
            };
        }
    }
    // Both inserts must succeed before the summary is written, so on failure the caller's text
    // stays unchanged.
    if (!writer.insert(QStringLiteral("NaCourse"), subjects, error) ||
        !writer.insert(QStringLiteral("NaExam"), items, error))
        return false;
    *summary = QStringLiteral("  practice bank: %1 items of %2 (year %3)")
                   .arg(items.size())
                   .arg(names.join(QStringLiteral(", ")))
                   .arg(m_year - 1);
    return true;
}

// Lists the accounts meant for logging in. The students of the class have no password and are left
// out, which keeps 120 unusable lines off the console.
QStringList DemoCommand::accountLines() const
{
    QStringList lines{QStringLiteral("demo accounts (id, role, password, name, department):")};
    for (const DemoAccount &a : DemoContent::accounts()) {
        // The last three texts go into one arg call, which fills their places in a single pass, so
        // a password containing something like %5 is not taken for a placeholder. The longest role
        // names have 13 characters, hence that width.
        QString line = QStringLiteral("  %1  %2 %3  %4  %5")
                           .arg(a.id)
                           .arg(a.role)
                           .arg(roleName(a.role).leftJustified(13), a.password.leftJustified(10), a.name);
        if (!a.department.isEmpty())
            line += QStringLiteral("  ") + a.department;
        // A password of seven characters gets the note and one of eight does not. The length is
        // all that is tested here, so a demo account meant to log in directly needs at least
        // eight.
        if (a.password.size() < 8)
            line += QStringLiteral("  (an initial password: the first login asks for a new one)");
        lines << line;
    }
    return lines;
}

} // namespace xumexam
