/*
 * Corrects answer keys, recomputes choice points, and builds the score row that holds a student's
 * choice, fill and essay points with their total. Key changes touch the stored check rows first;
 * rescore then marks those rows again and carries the sum into the score row, and merge rebuilds
 * that row from all three parts. Scores can also be typed in by hand, and the finished rows are
 * read back for the report and its CSV file. The methods share the module's datasets and reopen
 * them with their own statements, so no method may count on rows that an earlier call left open.
 */
#include "ScoreTotals.h"

#include "CheckMarks.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PaperRows.h"
#include "settings/Settings.h"
#include "statements/AuthoringStatements.h"
#include "statements/CheckingStatements.h"
#include "text/CodePage.h"
#include "text/NumberText.h"
#include "text/TextFile.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

using namespace xumexam;

namespace {

// Stored in Combined by enterByHand, and passed as the last key value of the statement that
// fetches the rows a merge replaces.
constexpr int kHandEntered = 9;
const QString kWaiting = QStringLiteral("(待確)");

// Opens the dataset with the given key and adds up one field over its rows. No rows give 0; when
// opening fails, sum is left untouched and failure carries the message.
bool sumOf(ClientDataSet &rows, const QString &command, const QVariantList &key, const QString &field,
           double *sum, QString *failure)
{
    if (!DataSetSteps::openWith(rows, command, key, failure))
        return false;
    *sum = 0;
    for (rows.first(); !rows.eof(); rows.next())
        *sum += rows.number(field);
    return true;
}

// Surrounding blanks are allowed, but an empty text is not a number and gives false.
bool number(const QString &typed, double *value)
{
    bool ok = false;
    *value = Trim(typed).toDouble(&ok);
    return ok;
}

} // namespace

// The fields a merged row takes over from the student's hand-in row, or gathers without one.
struct ScoreTotals::Kept
{
    // False means no hand-in row was found. type is then left empty, and mergeStudent takes the
    // exam's own type instead.
    bool fromRow = false;
    QString name;
    QString type;
    QString course;
    QVariant examTime;
    QVariant createDate;
    QVariant category;
    QVariant minute;
    double choice = 0;
    QVariant examDate;
};

// Writes the new key to the item itself and then to the check rows of the given year and semester.
// Result and the points stay as they were; rescore works them out from the new key.
ScoreTotals::Result ScoreTotals::changeKey(int itemId, const QString &newAnswer, int year, int semester)
{
    Result result;
    const TCM1 &module = m_context.module;
    const QString answer = Trim(newAnswer);
    ClientDataSet &item = *module.CDSExamitem;
    if (!DataSetSteps::openWith(item, QLatin1String(statements::ExamitemById), {itemId}, &result.message)) {
        result.step = Failed;
        return result;
    }
    if (item.isEmpty()) {
        result.step = Nothing;
        return result;
    }
    item.first();
    // Read before the edit, because the closing message names both the old and the new key.
    const QString old = Trim(item.text(QStringLiteral("Answer")));
    item.edit();
    item.setValue(QStringLiteral("Answer"), answer);
    ClientDataSet &checks = *module.CDSExamCheck;
    // The item is posted and applied by itself; the check rows follow as a second change of their
    // own.
    if (!DataSetSteps::postAndApply(item, &result.message) ||
        !DataSetSteps::openWith(checks, QLatin1String(statements::ExamCheckOfItemAndTerm),
                                {itemId, year, semester}, &result.message)) {
        result.step = Failed;
        return result;
    }
    // The rows are only posted in the loop and go out together in the one apply after it.
    for (checks.first(); !checks.eof(); checks.next()) {
        checks.edit();
        checks.setValue(QStringLiteral("Answer"), answer);
        checks.post();
    }
    if (!DataSetSteps::apply(checks, &result.message)) {
        result.step = Failed;
        return result;
    }
    result.message = QStringLiteral("答案已由 %1 更新為 %2").arg(old, answer);
    return result;
}

// Treats a second answer as right by rewriting the check rows found for the item, the key and that
// answer. The score rows are not touched, so the points change only with the next rescore, as the
// message tells the user.
ScoreTotals::Count ScoreTotals::acceptSecondAnswer(int examid, const QString &itemId, const QString &key,
                                                   const QString &accepted, int year, int semester)
{
    Count result;
    bool isNumber = false;
    const int item = Trim(itemId).toInt(&isNumber);
    ClientDataSet &checks = *m_context.module.CDSExamCheck;
    // An item id that is not a whole number ends as Nothing, before any dataset is opened.
    if (!isNumber) {
        result.step = Nothing;
        return result;
    }
    if (!DataSetSteps::openWith(checks, QLatin1String(statements::ExamCheckOfItemAnswer),
                                {examid, item, year, semester, key, accepted}, &result.message)) {
        result.step = Failed;
        return result;
    }
    if (checks.isEmpty()) {
        result.step = Nothing;
        return result;
    }
    for (checks.first(); !checks.eof(); checks.next()) {
        checks.edit();
        // Key and student answer are both set to the accepted one, so that they agree when rescore
        // compares the two fields again.
        checks.setValue(QStringLiteral("Answer"), accepted);
        checks.setValue(QStringLiteral("StudAns"), accepted);
        checks.setValue(QStringLiteral("Result"), QStringLiteral("O"));
        checks.post();
        ++result.rows;
    }
    if (!DataSetSteps::apply(checks, &result.message)) {
        result.step = Failed;
        return result;
    }
    result.message = QStringLiteral("共更新 %1 筆資料! 給分在按[重計分]按鈕後才會修正!").arg(result.rows);
    result.followUp = QStringLiteral("不唯一答案已更新，若要再更新其他答案，請繼續先前步驟!");
    return result;
}

// Gives every fetched check row of the item full marks. The rows are asked for by item id alone;
// neither exam nor term is passed.
ScoreTotals::Result ScoreTotals::giveAll(const QString &itemId)
{
    Result result;
    bool isNumber = false;
    const int item = Trim(itemId).toInt(&isNumber);
    ClientDataSet &checks = *m_context.module.CDSExamCheck;
    if (!isNumber) {
        result.step = Nothing;
        return result;
    }
    if (!DataSetSteps::openWith(checks, QLatin1String(statements::ExamCheckOfItem), {item},
                                &result.message)) {
        result.step = Failed;
        return result;
    }
    for (checks.first(); !checks.eof(); checks.next()) {
        checks.edit();
        // The key becomes whatever this student answered, so the rows of one item can end up with
        // different keys. Setting Result alone would not last, since rescore derives it from
        // Answer and StudAns.
        checks.setValue(QStringLiteral("Answer"), checks.text(QStringLiteral("StudAns")));
        checks.setValue(QStringLiteral("Result"), QStringLiteral("O"));
        checks.post();
    }
    if (!DataSetSteps::apply(checks, &result.message)) {
        result.step = Failed;
        return result;
    }
    result.message = QStringLiteral("更改答案及一律給分完成!");
    return result;
}

// Marks each student's choice answers again and stores their sum. Students are handled one after
// the other with their own applies, so when one fails, those before it are already stored and
// those after it are not reached.
ScoreTotals::Result ScoreTotals::rescore(const CheckedExam &exam, const QVector<StudentId> &students,
                                         int year, int semester)
{
    Result result;
    const TCM1 &module = m_context.module;
    ClientDataSet &checks = *module.CDSExamCheck;
    ClientDataSet &scores = *module.CDSExamScore;
    for (const StudentId &student : students) {
        const PaperKey paper{exam.examid, student, year, semester};
        // The check rows are looked up by the id as a number, the score rows further down by the
        // id as text.
        if (!DataSetSteps::openWith(checks, QLatin1String(statements::ExamCheckOfPaper),
                                    {exam.examid, student.number(), year, semester}, &result.message)) {
            result.step = Failed;
            return result;
        }
        double sum = 0;
        for (checks.first(); !checks.eof(); checks.next()) {
            const bool right = CheckMarks::choiceRight(checks.text(QStringLiteral("Answer")),
                                                       checks.text(QStringLiteral("StudAns")));
            if (right)
                sum += checks.number(QStringLiteral("Score"));
            checks.edit();
            checks.setValue(QStringLiteral("Result"), right ? QStringLiteral("O") : QStringLiteral("X"));
            checks.post();
        }
        // The new marks must be applied before the score row is dealt with: without such a row
        // mergeStudent runs, and keptFields reopens the check rows and counts those whose Result
        // is "O".
        if (!DataSetSteps::apply(checks, &result.message) ||
            !DataSetSteps::openWith(scores, QLatin1String(statements::ExamScoreOfPaper),
                                    {exam.examid, student.text, year, semester}, &result.message)) {
            result.step = Failed;
            return result;
        }
        bool written = false;
        // Without a score row a complete one is built. An existing row gets only its choice points
        // replaced; fill, essay and total are worked out by merge.
        if (scores.isEmpty()) {
            written = mergeStudent(exam, paper, &result.message);
        } else {
            scores.first();
            scores.edit();
            scores.setValue(QStringLiteral("score"), sum);
            written = DataSetSteps::postAndApply(scores, &result.message);
        }
        if (!written) {
            result.step = Failed;
            return result;
        }
    }
    result.message = QStringLiteral("選擇題分數已更新完成!");
    return result;
}

// Collects what the merged row needs besides the fill and essay sums. If the student's own score
// row is found, everything comes from it. Otherwise the values start from the exam and the student
// list, the check rows supply points, name and date, and another score row of the same exam
// supplies course, times and category.
bool ScoreTotals::keptFields(const PaperKey &paper, const CheckedExam &exam, Kept *kept, QString *failure)
{
    const TCM1 &module = m_context.module;
    ClientDataSet &scores = *module.CDSExamScore;
    if (!DataSetSteps::openWith(scores, QLatin1String(statements::ExamScoreOfPaperBelowCombined),
                                {paper.examid, paper.student.text, paper.year, paper.semester, kHandEntered},
                                failure))
        return false;
    if (!scores.isEmpty()) {
        // The values are assigned by position, so their order must follow the declaration order of
        // Kept.
        scores.first();
        *kept = {true,
                 Trim(scores.text(QStringLiteral("UserName"))),
                 Trim(scores.text(QStringLiteral("examtype"))),
                 Trim(scores.text(QStringLiteral("coursename"))),
                 scores.value(QStringLiteral("ExamTime")),
                 scores.value(QStringLiteral("CreateDate")),
                 scores.value(QStringLiteral("ExamCategory")),
                 scores.value(QStringLiteral("ExamMinute")),
                 scores.number(QStringLiteral("score")),
                 scores.value(QStringLiteral("examdate"))};
        return true;
    }
    *kept = Kept();
    kept->name = paper.student.name;
    kept->course = exam.course;
    kept->examDate = exam.date;
    // These are starting values; they remain when the check rows or the exam's score rows turn out
    // empty.
    kept->category = 1;
    ClientDataSet &checks = *module.CDSExamCheck;
    if (!DataSetSteps::openWith(checks, QLatin1String(statements::ExamCheckOfExamAndUserid),
                                {paper.examid, paper.student.number()}, failure))
        return false;
    // Only rows already marked "O" add points: rows of 2, 2 and 3 points marked O, X and O give 5.
    // Name and date are overwritten on each pass, so the last row decides them.
    for (checks.first(); !checks.eof(); checks.next()) {
        if (Trim(checks.text(QStringLiteral("Result"))) == QLatin1String("O"))
            kept->choice += checks.number(QStringLiteral("Score"));
        kept->name = Trim(checks.text(QStringLiteral("UserName")));
        kept->examDate = checks.value(QStringLiteral("ExamDate"));
    }
    if (!DataSetSteps::openWith(scores, QLatin1String(statements::ExamScoreOfExam), {paper.examid}, failure))
        return false;
    // Any student's row will do here, because just the fields describing the exam are taken from
    // it, not name or points.
    if (!scores.isEmpty()) {
        scores.first();
        kept->course = Trim(scores.text(QStringLiteral("coursename")));
        kept->examTime = scores.value(QStringLiteral("ExamTime"));
        kept->createDate = scores.value(QStringLiteral("CreateDate"));
        kept->category = scores.value(QStringLiteral("ExamCategory"));
        kept->minute = scores.value(QStringLiteral("ExamMinute"));
    }
    return true;
}

// Replaces the student's score rows by a single new one. Both sums and the kept fields are
// gathered first, because the kept fields come from the very rows that are deleted afterwards.
// False means a step failed, with the message in failure.
bool ScoreTotals::mergeStudent(const CheckedExam &exam, const PaperKey &paper, QString *failure)
{
    const TCM1 &module = m_context.module;
    double essay = 0;
    double fill = 0;
    Kept kept;
    if (!sumOf(*module.CDSExamAnsScore, PaperRows::essayAnswersStatement(),
               {paper.examid, paper.student.text, paper.year, paper.semester}, QStringLiteral("Qscore"),
               &essay, failure) ||
        !sumOf(*module.CDSExamFillAnswer, QLatin1String(statements::ExamFillAnswerOfPaper),
               {paper.examid, paper.student.number(), paper.year, paper.semester}, QStringLiteral("score"),
               &fill, failure) ||
        !keptFields(paper, exam, &kept, failure))
        return false;

    // The old rows go and the new one comes in the same change packet: one transaction.
    ClientDataSet &scores = *module.CDSExamScore;
    // Opened again on purpose: keptFields may have left this dataset on the score rows of the
    // whole exam, and the loop below deletes whatever is open.
    if (!DataSetSteps::openWith(scores, QLatin1String(statements::ExamScoreOfPaperBelowCombined),
                                {paper.examid, paper.student.text, paper.year, paper.semester, kHandEntered},
                                failure))
        return false;
    // Each delete shortens the dataset, so going back to the first row until it is empty removes
    // them all, however many there are.
    while (!scores.isEmpty()) {
        scores.first();
        scores.deleteRecord();
    }
    // Only the hand-in's marker comes off; a type of the exam's own that ends in ")" stays whole.
    QString type = kept.type;
    // The marker has four characters, so a type shorter than five cannot hold a name in front of
    // it and gives way to the exam's type. "期中考(待確)" has seven and becomes "期中考".
    if (!kept.fromRow || type.size() < 5)
        type = exam.type;
    else if (type.endsWith(kWaiting))
        type = Trim(type.left(type.size() - kWaiting.size()));
    scores.insert();
    scores.setValue(QStringLiteral("Examid"), paper.examid);
    scores.setValue(QStringLiteral("Userid"), paper.student.text);
    scores.setValue(QStringLiteral("UserName"), kept.name);
    scores.setValue(QStringLiteral("examyear"), paper.year);
    scores.setValue(QStringLiteral("examsemester"), paper.semester);
    scores.setValue(QStringLiteral("examtype"), type);
    scores.setValue(QStringLiteral("coursename"), kept.course);
    scores.setValue(QStringLiteral("score"), kept.choice);
    scores.setValue(QStringLiteral("FScore"), fill);
    scores.setValue(QStringLiteral("QScore"), essay);
    // With 60 choice points, 12.5 for the essay and 8 for the blanks the total is 80.5.
    scores.setValue(QStringLiteral("TScore"), kept.choice + (essay + fill));
    scores.setValue(QStringLiteral("Combined"), 1);
    scores.setValue(QStringLiteral("examdate"), kept.examDate);
    scores.setValue(QStringLiteral("ExamTime"), kept.examTime);
    scores.setValue(QStringLiteral("CreateDate"), kept.createDate);
    scores.setValue(QStringLiteral("ExamCategory"), kept.category);
    scores.setValue(QStringLiteral("ExamMinute"), kept.minute);
    // Deletes and insert have only been made on the client so far; this sends them together.
    return DataSetSteps::postAndApply(scores, failure);
}

// Merges the students in list order and stops at the first failure; those already merged stay
// merged.
ScoreTotals::Result ScoreTotals::merge(const CheckedExam &exam, const QVector<StudentId> &students, int year,
                                       int semester, const std::function<void(int)> &onStudent)
{
    Result result;
    for (int i = 0; i < students.size(); ++i) {
        // The callback is optional and gets the zero-based position before that student's work
        // begins.
        if (onStudent)
            onStudent(i);
        if (!mergeStudent(exam, {exam.examid, students.at(i), year, semester}, &result.message)) {
            result.step = Failed;
            return result;
        }
    }
    result.message = QStringLiteral("成績整併成功");
    return result;
}

// The id has to be a whole number that fits 64 bits; blanks around it are ignored, and an empty
// text is refused.
bool ScoreTotals::handEntryIdValid(const QString &typed)
{
    bool ok = false;
    Trim(typed).toLongLong(&ok);
    return ok;
}

bool ScoreTotals::handEntryPointsValid(const QString &typed)
{
    double value = 0;
    return number(typed, &value);
}

// Inserts or overwrites a student's score row with typed points. All four texts are checked before
// any dataset is opened, so a refused entry changes nothing and returns without a message.
ScoreTotals::Result ScoreTotals::enterByHand(const CheckedExam &exam, const QString &id,
                                             const QString &choice, const QString &fill, const QString &essay)
{
    Result result;
    double points[3] = {};
    if (!handEntryIdValid(id) || !number(choice, &points[0]) || !number(fill, &points[1]) ||
        !number(essay, &points[2])) {
        result.step = Refused;
        return result;
    }
    const TCM1 &module = m_context.module;
    ClientDataSet &users = *module.CDSExamUser;
    ClientDataSet &scores = *module.CDSExamScore;
    if (!DataSetSteps::openWith(users, QLatin1String(statements::ExamUserNameOfCandidate),
                                {Trim(id), exam.examid}, &result.message) ||
        !DataSetSteps::openWith(scores, QLatin1String(statements::ExamScoreOfExamAndUser),
                                {exam.examid, Trim(id)}, &result.message)) {
        result.step = Failed;
        return result;
    }
    users.first();
    // An existing row of this exam and student is edited in place, so entering the same student
    // again corrects the row instead of adding a second one.
    if (scores.isEmpty()) {
        scores.insert();
    } else {
        scores.first();
        scores.edit();
    }
    // The sum is rounded through its two-decimal text and turned back into a number for TScore:
    // 12.5, 30 and 7.25 give "49.75".
    const QString total = NumberText::twoDecimals(points[0] + points[1] + points[2]);
    scores.setValue(QStringLiteral("Userid"), id);
    scores.setValue(QStringLiteral("Examid"), exam.examid);
    // A candidate who is not found does not stop the entry; the name is just stored empty.
    scores.setValue(QStringLiteral("UserName"),
                    users.isEmpty() ? QString() : users.text(QStringLiteral("username")));
    scores.setValue(QStringLiteral("examyear"), exam.year);
    scores.setValue(QStringLiteral("examsemester"), exam.semester);
    scores.setValue(QStringLiteral("coursename"), exam.course);
    scores.setValue(QStringLiteral("examtype"), exam.type);
    scores.setValue(QStringLiteral("score"), points[0]);
    scores.setValue(QStringLiteral("FScore"), points[1]);
    scores.setValue(QStringLiteral("QScore"), points[2]);
    scores.setValue(QStringLiteral("TScore"), total.toDouble());
    scores.setValue(QStringLiteral("Combined"), kHandEntered);
    scores.setValue(QStringLiteral("examdate"), exam.date);
    // No parameter carries a duration, so both time fields get a fixed 30.
    scores.setValue(QStringLiteral("ExamTime"), 30);
    scores.setValue(QStringLiteral("ExamMinute"), 30);
    scores.setValue(QStringLiteral("CreateDate"), m_context.workstation.currentDateTime());
    scores.setValue(QStringLiteral("ExamCategory"), 1);
    if (!DataSetSteps::postAndApply(scores, &result.message)) {
        result.step = Failed;
        return result;
    }
    result.message = QStringLiteral("學號 %1 手工輸入(修改)成績成功!").arg(Trim(id));
    return result;
}

// Reads the exam's score rows into plain rows and lets ScoreReport lay out the table and the CSV
// lines. An exam without scores ends as Nothing with its own message, so build is not called with
// an empty list.
ScoreTotals::Report ScoreTotals::report(int examid)
{
    Report result;
    ClientDataSet &scores = *m_context.module.CDSExamScore;
    if (!DataSetSteps::openWith(scores, QLatin1String(statements::ExamScoreOfExamByUseridForReport), {examid},
                                &result.message)) {
        result.step = Failed;
        return result;
    }
    if (scores.isEmpty()) {
        result.step = Nothing;
        result.message = QStringLiteral("該科尚無考生成績!");
        return result;
    }
    // The values below are matched to ScoreReport::Row by position, so a change to the order of
    // its fields has to be repeated here.
    QVector<ScoreReport::Row> rows;
    for (scores.first(); !scores.eof(); scores.next())
        rows.append({scores.text(QStringLiteral("Userid")), scores.text(QStringLiteral("UserName")),
                     scores.number(QStringLiteral("score")), scores.number(QStringLiteral("FScore")),
                     scores.number(QStringLiteral("QScore")), scores.number(QStringLiteral("TScore")),
                     scores.integer(QStringLiteral("ExamTime")),
                     scores.integer(QStringLiteral("ExamMinute"))});
    result.report = ScoreReport::build(rows);
    result.message = QStringLiteral("共有 %1 筆考生成績，成績按右鍵可另存*.csv檔!").arg(rows.size());
    return result;
}

// Returns an empty string on success and otherwise the message to show, so callers test the result
// for emptiness. The text is encoded in the code page from the settings.
QString ScoreTotals::saveCsv(const QString &path, const QStringList &lines)
{
    QString error;
    if (TextFile::writeBytes(path, ScoreReport::csv(lines, CodePage(m_context.settings.ansiCodePage())),
                             &error))
        return {};
    return QStringLiteral("成績檔無法寫入: %1").arg(error);
}
