/*
 * Does the server work behind a teacher's grading: lists exams and students, writes points and
 * reads answer keys. Each operation opens one or more of the client module's shared datasets with
 * a statement and its parameters, then turns the rows into plain lists, so a result does not
 * depend on the dataset staying open. The operations keep no state between calls and report
 * through a step and a message. Typed numbers are checked before the server is asked, so bad input
 * ends without a write.
 */
#include "TeacherGrading.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "HandInScoring.h"
#include "PaperKeys.h"
#include "PaperRows.h"
#include "PaperVersion.h"
#include "statements/AuthoringStatements.h"
#include "statements/CheckingStatements.h"
#include "statements/ShellStatements.h"
#include "text/Trim.h"

using namespace xumexam;

namespace {

// The ids as typed of an exam's text columns, for the students found by number.
bool typedIds(ClientDataSet &rows, const QString &command, int examid, QStringList *ids, QString *failure)
{
    if (!DataSetSteps::openWith(rows, command, {examid}, failure))
        return false;
    // The ids are appended to the list, so calls for two tables gather the ids of both.
    for (rows.first(); !rows.eof(); rows.next())
        ids->append(Trim(rows.text(QStringLiteral("Userid"))));
    rows.close();
    return true;
}

// The whole trimmed text must be a number with a decimal point: " 2.5 " gives 2.5, while an empty
// text or "2,5" fails. On failure value is 0, so callers have to look at the return value.
bool toNumber(const QString &typed, double *value)
{
    bool ok = false;
    *value = Trim(typed).toDouble(&ok);
    return ok;
}

} // namespace

// Reads the dataset's current row, so the caller positions it first. The label is passed in
// because the teacher's own list and co-grading show an exam in different forms.
CheckedExam TeacherGrading::examOf(const ClientDataSet &row, const QString &text)
{
    CheckedExam exam;
    exam.examid = row.integer(QStringLiteral("examid"));
    exam.text = text;
    exam.course = Trim(row.text(QStringLiteral("coursename")));
    exam.type = Trim(row.text(QStringLiteral("examtype")));
    exam.year = row.integer(QStringLiteral("examyear"));
    exam.semester = row.integer(QStringLiteral("Semester"));
    exam.date = row.value(QStringLiteral("examdate")).toDateTime();
    exam.minutes = row.integer(QStringLiteral("examtime"));
    exam.choice = row.integer(QStringLiteral("ChoiceQuiz")) == 1;
    exam.fill = row.integer(QStringLiteral("FillQuiz")) == 1;
    exam.essay = row.integer(QStringLiteral("AnsQuiz")) == 1;
    return exam;
}

TeacherGrading::Exams TeacherGrading::query(int year, int semester)
{
    Exams result;
    ClientDataSet &exams = *m_context.module.CDSXumexamid;
    if (!DataSetSteps::openWith(exams, QLatin1String(statements::XumexamidOfTermAndCreatorByCourse),
                                {year, semester, m_context.module.UserID}, &result.message)) {
        result.step = Failed;
        return result;
    }
    for (exams.first(); !exams.eof(); exams.next())
        result.exams << examOf(exams, QStringLiteral("[%1]%2(%3)")
                                          .arg(exams.text(QStringLiteral("examid")),
                                               Trim(exams.text(QStringLiteral("coursename"))),
                                               exams.text(QStringLiteral("examtype"))));
    return result;
}

TeacherGrading::Students TeacherGrading::students(const CheckedExam &exam, int year, int semester)
{
    Students result;
    const TCM1 &module = m_context.module;
    QStringList typed;
    // Has to run before the rows are opened: an exam with essays alone reads CDSExamAnsScore again
    // below, and typedIds closes that dataset when it is done.
    if (!typedIds(*module.CDSExamScore, QLatin1String(statements::ExamScoreOfExam), exam.examid, &typed,
                  &result.message) ||
        !typedIds(*module.CDSExamAnsScore, QLatin1String(statements::ExamAnsScoreOfExam), exam.examid, &typed,
                  &result.message)) {
        result.step = Failed;
        return result;
    }
    // One kind of answer is enough to find who handed in. Choice rows are preferred, then blanks,
    // then essay answers; an exam with none of the three returns an empty list without an error.
    ClientDataSet *rows = module.CDSExamCheck;
    QString command = QLatin1String(statements::ExamCheckOfExamAndTermByUserid);
    if (!exam.choice && exam.fill) {
        rows = module.CDSExamFillAnswer;
        command = QLatin1String(statements::ExamFillAnswerOfExamAndTermByUserid);
    } else if (!exam.choice && exam.essay) {
        rows = module.CDSExamAnsScore;
        command = QLatin1String(statements::ExamAnsScoreOfExamAndTermByUserid);
    } else if (!exam.choice) {
        return result;
    }
    if (!DataSetSteps::openWith(*rows, command, {exam.examid, year, semester}, &result.message)) {
        result.step = Failed;
        return result;
    }
    // A student has a row for each answer, and the id is compared with the previous row's alone.
    // This depends on the rows being sorted by Userid; in another order a student would be listed
    // more than once.
    QString previous;
    for (rows->first(); !rows->eof(); rows->next()) {
        const QString id = Trim(rows->text(QStringLiteral("Userid")));
        if (id == previous)
            continue;
        previous = id;
        result.students << StudentId::fromNumber(id, Trim(rows->text(QStringLiteral("UserName"))), typed);
    }
    return result;
}

TeacherGrading::Points TeacherGrading::uploadFill(const PaperKey &paper, const QStringList &points)
{
    Points result;
    QList<double> values;
    // k counts from 1 because it is the number the message shows; the list index is k - 1. One bad
    // entry refuses them all before any row is edited.
    for (int k = 1; k <= points.size(); ++k) {
        double value = 0;
        if (!toNumber(points.at(k - 1), &value)) {
            result.step = Refused;
            result.message =
                QStringLiteral("第 %1 題給分 \"%2\" 不是數字，分數未上傳!").arg(k).arg(points.at(k - 1));
            return result;
        }
        values << value;
    }
    ClientDataSet &lines = *m_context.module.CDSExamFillAnswer;
    if (!DataSetSteps::openWith(lines, QLatin1String(statements::ExamFillAnswerOfPaperByIdseq),
                                {paper.examid, paper.student.number(), paper.year, paper.semester},
                                &result.message)) {
        result.step = Failed;
        return result;
    }
    // Points and rows are paired by position: record 1 takes points[0], record 2 takes points[1].
    // With fewer points than rows the remaining rows keep their score, and points beyond the last
    // row are not used.
    for (lines.first(); !lines.eof(); lines.next()) {
        const int k = lines.recordNo();
        if (k > values.size())
            break;
        lines.edit();
        lines.setValue(QStringLiteral("score"), values.at(k - 1));
        lines.post();
        result.points << HandInScoring::shortest(values.at(k - 1));
        result.total += values.at(k - 1);
    }
    // The loop has only changed rows in the dataset; this call sends them. When it fails, points
    // and total are already filled in, so they count only if the step is Done.
    if (!DataSetSteps::apply(lines, &result.message))
        result.step = Failed;
    return result;
}

// Points equal to the item's are allowed: for an item of 10, "10" passes and "10.5" is too high.
// Text that is no number gives false here and is refused later by awardEssay.
bool TeacherGrading::essayPointsTooHigh(int itemPoints, const QString &typed)
{
    double value = 0;
    return toNumber(typed, &value) && itemPoints < value;
}

TeacherGrading::Points TeacherGrading::awardEssay(const PaperKey &paper, int seqid, const QString &points)
{
    Points result;
    double value = 0;
    if (!toNumber(points, &value)) {
        result.step = Refused;
        return result;
    }
    ClientDataSet &answers = *m_context.module.CDSExamAnsScore;
    // The essay rows hold the id as typed, so the text is used here, where uploadFill needs the
    // number.
    const QVariantList key{paper.examid, paper.student.text, paper.year, paper.semester};
    // The locate puts the cursor on the row that edit() changes. Without a matching row nothing
    // may be edited, so that case ends as a failure too.
    if (!DataSetSteps::openWith(answers, PaperRows::essayAnswersStatement(), key, &result.message) ||
        !answers.locate(QStringLiteral("seqid"), {seqid})) {
        result.step = Failed;
        return result;
    }
    answers.edit();
    answers.setValue(QStringLiteral("Qscore"), value);
    // The rows are opened again after the write, so the points and total below come from the
    // stored rows and include the student's other essays.
    if (!DataSetSteps::postAndApply(answers, &result.message) ||
        !DataSetSteps::openWith(answers, PaperRows::essayAnswersStatement(), key, &result.message)) {
        result.step = Failed;
        return result;
    }
    for (answers.first(); !answers.eof(); answers.next()) {
        result.points << HandInScoring::shortest(answers.number(QStringLiteral("Qscore")));
        result.total += answers.number(QStringLiteral("Qscore"));
    }
    // The loop has run to the end of the rows; this puts the cursor back on the essay just
    // awarded.
    answers.locate(QStringLiteral("seqid"), {seqid});
    return result;
}

QString TeacherGrading::essayLabel(const QStringList &points)
{
    QString label = QStringLiteral("各題評分: ");
    for (int k = 1; k <= points.size(); ++k)
        label += QStringLiteral("(%1) %2 分| ").arg(k).arg(points.at(k - 1));
    return label;
}

TeacherGrading::CoGrading TeacherGrading::coGrade(const QString &year, const QString &semester,
                                                  const QString &examid, const QString &teacher,
                                                  const QString &password)
{
    CoGrading result;
    bool numbers[4] = {};
    // The order follows the statement's parameters, with the teacher before the exam id, and not
    // the order of the function's arguments. Each conversion reports into its own flag.
    const QVariantList params{Trim(year).toInt(&numbers[0]), Trim(semester).toInt(&numbers[1]), Trim(teacher),
                              Trim(examid).toInt(&numbers[2]), Trim(password).toLongLong(&numbers[3])};
    ClientDataSet &exams = *m_context.module.CDSXumexamid;
    const bool typedNumbers = numbers[0] && numbers[1] && numbers[2] && numbers[3];
    if (typedNumbers &&
        !DataSetSteps::openWith(exams, QLatin1String(statements::XumexamidOfTermCreatorExamAndKey), params,
                                &result.message)) {
        result.step = Failed;
        return result;
    }
    // An entry that is no number skips the query and ends like an exam that was not found, with
    // one message naming all the entries.
    if (!typedNumbers || exams.isEmpty()) {
        result.step = Refused;
        result.message =
            QStringLiteral("找不到試卷，請確定所輸入的\r\n[試卷學年、學期、試卷編號和主負責老師職號、"
                           "試務密碼]皆正確！");
        return result;
    }
    exams.first();
    result.exam = examOf(exams, QStringLiteral("%1(%2)").arg(Trim(exams.text(QStringLiteral("coursename"))),
                                                             exams.text(QStringLiteral("examtype"))));
    // Reached only when a matching exam was found, so refused attempts write no track row here.
    m_context.module.WriteExamTrack(QLatin1String(statements::ExamTrackNewRow),
                                    QStringLiteral("進行核分試卷: ") + examid);
    return result;
}

void TeacherGrading::endCoGrade(const QString &examText)
{
    m_context.module.WriteExamTrack(QLatin1String(statements::ExamTrackNewRow),
                                    examText.isEmpty() ? QStringLiteral("退出試卷核分")
                                                       : QStringLiteral("退出試卷核分: ") + examText);
}

TeacherGrading::Keys TeacherGrading::paperKeys(const CheckedExam &exam, int version)
{
    Keys result;
    const TCM1 &module = m_context.module;
    if (exam.choice) {
        ClientDataSet &items = *module.CDSExamitem;
        // The version changes only the order of the choice items, through the clause added to the
        // statement. The blanks below are read in the same order for every version.
        if (!DataSetSteps::openWith(items,
                                    QLatin1String(statements::ExamitemOfExamThenVersionOrder) +
                                        PaperVersion::orderClause(version),
                                    {exam.examid}, &result.message)) {
            result.step = Failed;
            return result;
        }
        if (items.isEmpty())
            return result;
        QStringList keys;
        for (items.first(); !items.eof(); items.next())
            keys << Trim(items.text(QStringLiteral("Answer")));
        result.lines << QStringLiteral("選擇題答案") << PaperKeys::lines(keys);
    }
    if (exam.fill) {
        ClientDataSet &blanks = *module.CDSExamFill;
        if (!DataSetSteps::openWith(blanks, QLatin1String(statements::ExamFillOfExamByIdseqAsc),
                                    {exam.examid}, &result.message)) {
            result.step = Failed;
            return result;
        }
        if (blanks.isEmpty())
            return result;
        QStringList keys;
        for (blanks.first(); !blanks.eof(); blanks.next())
            keys << Trim(blanks.text(QStringLiteral("FillAns")));
        // The empty string puts a blank line between the choice keys and the fill-in keys.
        result.lines << QString() << QStringLiteral("填充題答案") << PaperKeys::lines(keys);
    }
    return result;
}
