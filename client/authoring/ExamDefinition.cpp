/*
 * Creates a teacher's exams and reads what belongs to them: courses, exam list, paper text, scores
 * and totals. The two create methods check the settings, ask for confirmation and then share
 * insertExam, which makes the new exam the session's current one. The methods work through the
 * session module's data sets, so opening one for a new purpose replaces the rows it held;
 * CDSXumexamid in particular serves the list, the insert and the paper view. totals brings
 * together the three part scores kept in the session.
 */
#include "ExamDefinition.h"

#include "ClientModuleUnit1.h"
#include "CustomExamYear.h"
#include "DataSetSteps.h"
#include "ExamSettingLists.h"
#include "FieldWidths.h"
#include "PaperTotals.h"
#include "PaperViewText.h"
#include "ScoreListing.h"
#include "statements/AuthoringStatements.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

#include <QRandomGenerator>

using namespace xumexam;

namespace {

const QString kSaveFailed = QStringLiteral("存檔有誤，請重新操作!");

double scoreSum(ClientDataSet &items)
{
    // The loop moves the data set's current row, so the position is kept and put back for whatever
    // else follows that row.
    const int keep = items.recordNo();
    double sum = 0;
    for (items.first(); !items.eof(); items.next())
        sum += items.number(QStringLiteral("score"));
    items.setRecordNo(keep);
    return sum;
}

} // namespace

ExamDefinition::Courses ExamDefinition::readCourses(QString *failure) const
{
    TCM1 &module = m_context.module;
    // The session's term stands in when the query fails or finds no course; otherwise the first
    // row's term replaces it.
    Courses courses{module.ExamYear, module.ExamSemester, {}, {}};
    ClientDataSet &rows = *module.CDSExamCourse;
    if (!DataSetSteps::openWith(
            rows, QLatin1String(statements::ExamcourseOfUserAndTerm),
            {module.UserID, QString::number(module.ExamYear), QString::number(module.ExamSemester)}, failure))
        return courses;
    for (rows.first(); !rows.eof(); rows.next()) {
        // An empty serial list marks the first row, so this test must come before the serial is
        // added below.
        if (courses.serials.isEmpty()) {
            courses.year = Trim(rows.text(QStringLiteral("syear"))).toInt();
            courses.semester = Trim(rows.text(QStringLiteral("sem"))).toInt();
        }
        courses.serials << Trim(rows.text(QStringLiteral("seqno")));
        courses.names << Trim(rows.text(QStringLiteral("chineseco")));
    }
    return courses;
}

int ExamDefinition::listMyExams(QString *failure)
{
    ClientDataSet &exams = *m_context.module.CDSXumexamid;
    // A failure gives -1, which keeps it apart from 0, a teacher without exams.
    if (!DataSetSteps::openWith(exams, QLatin1String(statements::XumexamidOfCreatorByExamidDesc),
                                {m_context.module.UserID.toInt()}, failure))
        return -1;
    return exams.recordCount();
}

bool ExamDefinition::sortExams(int order)
{
    static const QStringList kIndexes = {QStringLiteral("Examdate"), QStringLiteral("ExamYear;Semester"),
                                         QStringLiteral("Coursename")};
    ClientDataSet &exams = *m_context.module.CDSXumexamid;
    // order is an index into kIndexes: 0 by date, 1 by year and semester, 2 by course name. Any
    // other value, or a list not yet opened, changes nothing.
    if (!exams.isActive() || order < 0 || order >= kIndexes.size())
        return false;
    return exams.setIndexFieldNames(kIndexes.at(order));
}

QString ExamDefinition::missingSetting(const ExamSetting &setting)
{
    // The checks stop at the first gap, so the teacher gets one message at a time. An index of 0
    // is a valid choice; only a negative one means nothing was selected.
    if (Trim(setting.courseName).isEmpty())
        return QStringLiteral("請選擇科目!");
    if (setting.examType.isEmpty())
        return QStringLiteral("請選擇類型!");
    if (setting.slotIndex < 0)
        return QStringLiteral("請選擇時段!");
    if (setting.durationIndex < 0)
        return QStringLiteral("請選擇考試時間!");
    return {};
}

QString ExamDefinition::overLong(const ExamSetting &setting) const
{
    // The name is measured trimmed because insertExam stores it trimmed. The teacher column is
    // filled from the session's user name, so that is measured too.
    return FieldWidths::overLong(
        QStringLiteral("XumExamid"),
        {{QStringLiteral("CourseID"), QStringLiteral("開課序號"), setting.courseSerial},
         {QStringLiteral("coursename"), QStringLiteral("科目名稱"), Trim(setting.courseName)},
         {QStringLiteral("teacher"), QStringLiteral("教師"), m_context.module.UserName}});
}

QString ExamDefinition::missingFlag(const ExamSetting &setting)
{
    // A negative flag means the question was not answered. 0 is an answer and passes.
    if (setting.choiceQuiz < 0)
        return QStringLiteral("請設定是否考選擇題!");
    if (setting.fillQuiz < 0)
        return QStringLiteral("請設定是否考填充題!");
    if (setting.ansQuiz < 0)
        return QStringLiteral("請設定是否考問答題!");
    if (setting.email < 0)
        return QStringLiteral("請設定是否Email答題結果給考生!");
    if (setting.examCheck < 0)
        return QStringLiteral("請設定是否給考生核對答題結果!");
    return {};
}

ExamDefinition::Created ExamDefinition::createMainExam(const ExamSetting &setting, const Confirm &confirm)
{
    Created result;
    result.step = Refused;
    // The options panel stays open after a failed "其他設定", so the choices are checked again.
    result.message = missingSetting(setting);
    // This must run before missingFlag, which would otherwise report only the choice question when
    // none of the three formats has been answered.
    if (result.message.isEmpty() && setting.fillQuiz < 0 && setting.ansQuiz < 0 && setting.choiceQuiz < 0)
        result.message = QStringLiteral("至少需要選擇一個考試格式!");
    if (result.message.isEmpty())
        result.message = missingFlag(setting);
    if (result.message.isEmpty())
        result.message = overLong(setting);
    if (!result.message.isEmpty())
        return result;
    // The question is put only once the settings have passed, and a No returns before any data set
    // is touched.
    if (!confirm(QStringLiteral("新試卷各項設定皆已確定完成嗎?")))
        return {{Declined, {}}, 0};
    return insertExam(setting, false, QStringLiteral("可以對試卷資料編輯!"));
}

ExamDefinition::Created ExamDefinition::createCustomExam(const ExamSetting &setting, const Confirm &confirm)
{
    Created result;
    result.step = Refused;
    // Year and semester must be known before the date can be compared with them, so their absence
    // is reported first.
    if (setting.year < 0 || setting.semester < 0)
        result.message = QStringLiteral("請設定學年、期資訊!");
    else
        result.message = CustomExamYear::mismatch(setting.date, setting.year, setting.semester);
    // Each check runs only while message is still empty, so the first problem found is the one
    // shown.
    if (result.message.isEmpty() && Trim(setting.courseName).isEmpty())
        result.message = QStringLiteral("請填入科目名稱!");
    if (result.message.isEmpty() && setting.examType.isEmpty())
        result.message = QStringLiteral("請設定考試類型!");
    // Without a slot and a duration the exam would have no start time and a length of 20 minutes.
    if (result.message.isEmpty() && setting.slotIndex < 0)
        result.message = QStringLiteral("請選擇時段!");
    if (result.message.isEmpty() && setting.durationIndex < 0)
        result.message = QStringLiteral("請選擇考試時間!");
    if (result.message.isEmpty())
        result.message = missingFlag(setting);
    if (result.message.isEmpty())
        result.message = overLong(setting);
    if (!result.message.isEmpty())
        return result;
    if (!confirm(QStringLiteral("自訂新試卷各項設定皆已確定完成嗎?")))
        return {{Declined, {}}, 0};
    return insertExam(setting, true, QStringLiteral("可以對自訂試卷資料編輯!"));
}

ExamDefinition::Created ExamDefinition::insertExam(const ExamSetting &setting, bool custom,
                                                   const QString &workingMessage)
{
    TCM1 &module = m_context.module;
    Created result;
    result.step = Refused;
    const QString courseName = Trim(setting.courseName);
    QString courseSerial = setting.courseSerial;
    // A custom exam may have no course behind it, so it gets a random serial from 10000 to 19999;
    // the upper bound of bounded is exclusive. A serial that was given is kept.
    if (custom && courseSerial.isEmpty())
        courseSerial = QString::number(QRandomGenerator::system()->bounded(10000, 20000));

    // totals falls back on CDSExamitem when no staged rows are open, so items of an earlier exam
    // left open would be summed for the new one.
    module.CDSExamitem->close();
    ClientDataSet &exams = *module.CDSXumexamid;
    // This reopens the data set that listMyExams fills, so the exam list is gone afterwards and
    // has to be read again.
    if (!DataSetSteps::openWith(exams, QLatin1String(statements::XumexamidOfExamToEdit), {0},
                                &result.message))
        return result;
    // The tick count stamps the row so that it can be found again; a 32-bit column holds it.
    const int stamp = int(qint32(m_context.workstation.tickCount()));
    exams.append();
    exams.setValue(QStringLiteral("CourseID"), courseSerial);
    // A custom exam brings its own year and semester, while a main exam takes both from the
    // session.
    exams.setValue(QStringLiteral("examyear"), custom ? setting.year : module.ExamYear);
    exams.setValue(QStringLiteral("coursename"), courseName);
    exams.setValue(QStringLiteral("examtype"), setting.examType);
    exams.setValue(QStringLiteral("examdate"),
                   ExamSettingLists::slotDateTime(setting.date, setting.slotIndex));
    exams.setValue(QStringLiteral("examtime"), ExamSettingLists::durationMinutes(setting.durationIndex));
    exams.setValue(QStringLiteral("Semester"), custom ? setting.semester : module.ExamSemester);
    exams.setValue(QStringLiteral("teacher"), module.UserName);
    exams.setValue(QStringLiteral("ExamInf"), custom ? 0 : 1);
    // The stamp sits in Teacherid only until the row has been found again; the second update below
    // puts the staff number there.
    exams.setValue(QStringLiteral("Teacherid"), stamp);
    exams.setValue(QStringLiteral("creatorid"), module.UserID.toInt());
    exams.setValue(QStringLiteral("isopen"), 0);
    exams.setValue(QStringLiteral("ChoiceQuiz"), setting.choiceQuiz);
    exams.setValue(QStringLiteral("FillQuiz"), setting.fillQuiz);
    exams.setValue(QStringLiteral("AnsQuiz"), setting.ansQuiz);
    exams.setValue(QStringLiteral("email"), setting.email);
    exams.setValue(QStringLiteral("ExamCheck"), setting.examCheck);
    // Gives a six-digit number from 100000 to 999998.
    exams.setValue(QStringLiteral("Examidkey"), int(QRandomGenerator::system()->bounded(100000, 999999)));
    if (!DataSetSteps::postAndApply(exams, &result.message))
        return result;

    // Another teacher's row may carry the same stamp; only this user's is ours.
    if (!DataSetSteps::openWith(exams, QLatin1String(statements::XumexamidOfTeacherAndCreator),
                                {stamp, module.UserID.toInt()}, &result.message))
        return result;
    // With no row or several, the new exam cannot be told apart, so the method stops before the
    // session's Examid changes.
    if (exams.recordCount() != 1) {
        result.message = kSaveFailed;
        return result;
    }
    exams.edit();
    exams.setValue(QStringLiteral("Teacherid"), module.UserID.toInt());
    // The apply may fail without giving a text, and a refusal with an empty message would show the
    // teacher nothing.
    if (!DataSetSteps::postAndApply(exams, &result.message)) {
        if (result.message.isEmpty())
            result.message = kSaveFailed;
        return result;
    }
    // The insert sets no examid, so the number is known only from the row read back.
    result.examid = exams.integer(QStringLiteral("examid"));
    // Set only after both updates succeeded. Editors that work on the session's Examid, such as
    // EssayItems, act on the new exam from here on.
    module.Examid = result.examid;
    result.step = Done;
    result.message = workingMessage;
    return result;
}

QString ExamDefinition::paperView(int examid, const QString &creator, const QString &sortField,
                                  QString *failure)
{
    TCM1 &module = m_context.module;
    ClientDataSet &exams = *module.CDSXumexamid;
    PaperViewText::Paper paper;
    // Course name and correct rate come from the current row of CDSXumexamid, not from examid. The
    // caller must have that data set standing on the same exam.
    paper.coursename = exams.text(QStringLiteral("coursename"));
    paper.correctTR = exams.number(QStringLiteral("CorrectTR"));

    ClientDataSet &items = *module.CDSExamitem;
    if (!DataSetSteps::openWith(items, QLatin1String(statements::ExamitemOfExamAndCreator),
                                {examid, creator.toInt()}, failure))
        return {};
    // Without a sort field the items stay in the order the statement gives.
    if (!sortField.isEmpty())
        items.setIndexFieldNames(sortField);
    for (items.first(); !items.eof(); items.next())
        paper.items << PaperViewText::Item{
            items.integer(QStringLiteral("id")),      items.text(QStringLiteral("question")),
            items.text(QStringLiteral("choicea")),    items.text(QStringLiteral("choiceb")),
            items.text(QStringLiteral("choicec")),    items.text(QStringLiteral("choiced")),
            items.text(QStringLiteral("Answer")),     items.number(QStringLiteral("score")),
            items.number(QStringLiteral("CorrectR")), items.integer(QStringLiteral("isimage"))};
    // The loop ended behind the last row; this puts the data set back on a real record for its
    // other users.
    items.first();

    ClientDataSet &fillText = *module.CDSExamFillItem;
    if (!DataSetSteps::openWith(fillText, QLatin1String(statements::ExamFillitemOfEditedExam), {examid},
                                failure))
        return {};
    // hasFillText tells a paper with an empty fill-in text from one without a fill-in row. Only
    // the first row is used.
    if (!fillText.isEmpty()) {
        paper.hasFillText = true;
        paper.fillText = fillText.text(QStringLiteral("FillQuestion"));
    }
    ClientDataSet &fillKeys = *module.CDSExamFill;
    if (!DataSetSteps::openWith(fillKeys, QLatin1String(statements::ExamFillOfExamByIdseq), {examid},
                                failure))
        return {};
    for (fillKeys.first(); !fillKeys.eof(); fillKeys.next())
        paper.fillKeys << PaperViewText::Numbered{fillKeys.integer(QStringLiteral("idseq")),
                                                  fillKeys.text(QStringLiteral("FillAns"))};
    ClientDataSet &essays = *module.CDSExamAns;
    // A failure here, as in the queries above, gives up the whole view, so a paper is never shown
    // with a part silently left out.
    if (!DataSetSteps::openWith(essays, QLatin1String(statements::ExamAnsOfExamByIdseq), {examid}, failure))
        return {};
    for (essays.first(); !essays.eof(); essays.next())
        paper.essays << PaperViewText::Numbered{essays.integer(QStringLiteral("idseq")),
                                                essays.text(QStringLiteral("AnsQuiz"))};
    return PaperViewText::build(paper);
}

QString ExamDefinition::currentPaperView(const QString &sortField, QString *failure)
{
    ClientDataSet &exams = *m_context.module.CDSXumexamid;
    // With no exam to show the result is empty and failure stays untouched, which lets the caller
    // tell this from a failed query.
    if (!exams.isActive() || exams.isEmpty())
        return {};
    return paperView(exams.integer(QStringLiteral("examid")), m_context.module.UserID, sortField, failure);
}

QString ExamDefinition::otherTeachersPaper(int examid, int creator, QString *failure)
{
    ClientDataSet &exams = *m_context.module.CDSXumexamid;
    // Besides checking that exam and creator belong together, this puts CDSXumexamid on the exam
    // whose heading paperView reads. The teacher's own list is replaced by it.
    if (!DataSetSteps::openWith(exams, QLatin1String(statements::XumexamidOfExamAndCreator),
                                {examid, creator}, failure))
        return {};
    // The fill-in key and the essays are shown only with the creator's staff number, as the items.
    if (exams.isEmpty()) {
        // Items of a paper shown earlier would otherwise stay open beside an empty result.
        m_context.module.CDSExamitem->close();
        return {};
    }
    return paperView(examid, QString::number(creator), {}, failure);
}

ExamDefinition::Scores ExamDefinition::scores(const QString &paperId)
{
    Scores result;
    result.step = Refused;
    bool isNumber = false;
    const int examid = Trim(paperId).toInt(&isNumber);
    // An id such as "12a" is refused as a whole, not read as 12.
    if (Trim(paperId).isEmpty() || !isNumber) {
        result.message = QStringLiteral("請選擇欲查詢的試卷!");
        return result;
    }
    ClientDataSet &rows = *m_context.module.CDSExamScore;
    if (!DataSetSteps::openWith(rows, QLatin1String(statements::ExamScoreOfExamByUserid), {examid},
                                &result.message))
        return result;
    if (rows.isEmpty()) {
        result.message = QStringLiteral("尚無考生成績!");
        return result;
    }
    QVector<ScoreListing::Row> listed;
    // The rows are copied as text, so a score reaches the listing without being converted to a
    // number first.
    for (rows.first(); !rows.eof(); rows.next())
        listed << ScoreListing::Row{
            rows.text(QStringLiteral("Userid")), rows.text(QStringLiteral("UserName")),
            rows.text(QStringLiteral("score")),  rows.text(QStringLiteral("FScore")),
            rows.text(QStringLiteral("QScore")), rows.text(QStringLiteral("TScore"))};
    result.step = Done;
    result.count = listed.size();
    result.listing = ScoreListing::text(listed);
    result.message = QStringLiteral("共有 %1 筆成績資料!").arg(result.count);
    return result;
}

ExamDefinition::Totals ExamDefinition::totals(bool choiceEnabled, bool fillEnabled, bool ansEnabled)
{
    TCM1 &module = m_context.module;
    Totals result;
    // This first object only serves the check of the three part scores with their enabled states.
    // If it objects, the session's scores have not been changed yet.
    PaperTotals before({module.ScoreC, choiceEnabled}, {module.ScoreF, fillEnabled},
                       {module.ScoreA, ansEnabled});
    result.message = before.unchecked();
    if (!result.message.isEmpty()) {
        result.step = Refused;
        return result;
    }
    // Staged rows go before stored ones, so a paper still being edited is summed as it stands:
    // staged scores 2.5, 2.5 and 5 make ScoreC 10. With neither data set open, ScoreC keeps its
    // last value.
    if (module.CDSTempExam->isActive())
        module.ScoreC = scoreSum(*module.CDSTempExam);
    else if (module.CDSExamitem->isActive())
        module.ScoreC = scoreSum(*module.CDSExamitem);
    // Built anew because the first object was given ScoreC before it was summed again.
    const PaperTotals totals({module.ScoreC, choiceEnabled}, {module.ScoreF, fillEnabled},
                             {module.ScoreA, ansEnabled});
    // The part scores are written back as PaperTotals returns them, so the session agrees with the
    // lines shown to the teacher.
    module.ScoreC = totals.choice();
    module.ScoreF = totals.fill();
    module.ScoreA = totals.essay();
    result.step = Done;
    result.lines = totals.lines();
    return result;
}
