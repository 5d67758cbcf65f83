/*
 * Reads an exam's rows through the client data sets of the shared module, copies them into plain
 * values and hands those to the calculating units, whose results come back with a step and a
 * message. correctRates comes first: it fills m_items, m_answers and m_rates, and its write-back
 * also sets m_itemCount and m_pointTotal. sortedRates, enrolment and statistics refuse until it
 * has succeeded, and student uses its totals. The distributions read their own rows, and those of
 * the choice score cancel the analysis. The data sets are shared between the methods, so rows are
 * copied out before a set is opened again.
 */
#include "ExamAnalysis.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PaperVersion.h"
#include "statements/AdminStatements.h"
#include "statements/AuthoringStatements.h"
#include "statements/CheckingStatements.h"
#include "text/Trim.h"

#include <QElapsedTimer>
#include <QSaveFile>

using namespace xumexam;
using ItemAnalysis::fixed2;

namespace {

// Fixed text comes back padded to its width; the reports show what was typed.
QString unpadded(const QString &text)
{
    // Only spaces at the end are dropped; those in front or between words stay as typed.
    int end = int(text.size());
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// The hand-in keeps ExamCheck's ids as numbers: other tables' ids are matched in that form.
QString numericId(const QString &text)
{
    // "007" becomes "7", so both spellings give one key; text that is not a number is only
    // trimmed.
    bool ok = false;
    const qlonglong id = Trim(text).toLongLong(&ok);
    return ok ? QString::number(id) : Trim(text);
}

QString examList()
{
    return QLatin1String(statements::XumexamidOfCreatorByExamidDesc);
}

} // namespace

ItemAnalysis::ExamHead ExamAnalysis::Exam::head() const
{
    return {QString::number(examid), unpadded(course), unpadded(type)};
}

// Copies the rows into Exam values that the other methods take as their argument. The data set is
// not closed here; closeAll does that at the end of correctRates.
ExamAnalysis::Exams ExamAnalysis::exams()
{
    Exams result;
    ClientDataSet &exams = *m_context.module.CDSXumexamid;
    if (!DataSetSteps::openWith(exams, examList(), {Trim(m_context.module.UserID)}, &result.message)) {
        result.step = Failed;
        return result;
    }
    for (exams.first(); !exams.eof(); exams.next()) {
        Exam exam;
        exam.examid = exams.integer(QStringLiteral("examid"));
        exam.year = exams.integer(QStringLiteral("examyear"));
        exam.semester = exams.integer(QStringLiteral("Semester"));
        // Trimmed here because enrolment sends it to the server as a parameter, while course and
        // type keep their padding until head() removes it.
        exam.courseId = Trim(exams.text(QStringLiteral("CourseID")));
        exam.course = exams.text(QStringLiteral("coursename"));
        exam.type = exams.text(QStringLiteral("examtype"));
        exam.date = exams.value(QStringLiteral("examdate")).toDateTime();
        exam.minutes = exams.integer(QStringLiteral("examtime"));
        exam.choice = exams.integer(QStringLiteral("ChoiceQuiz"));
        exam.fill = exams.integer(QStringLiteral("FillQuiz"));
        exam.essay = exams.integer(QStringLiteral("AnsQuiz"));
        exam.correctTR = exams.number(QStringLiteral("CorrectTR"));
        result.exams << exam;
    }
    result.step = Done;
    return result;
}

// Leaves CDSExamitem open after reading, so the caller closes it or opens it again. On failure the
// items are left as they were.
bool ExamAnalysis::readItems(const QString &commandText, const QVariantList &params,
                             QVector<ItemAnalysis::Item> *items, QString *failure)
{
    if (!DataSetSteps::openWith(*m_context.module.CDSExamitem, commandText, params, failure))
        return false;
    *items = openedItems();
    return true;
}

// Keeps the order of the statement that opened the data set. The write-back matches rates to rows
// by position, and statistics takes a paper's item order from here.
QVector<ItemAnalysis::Item> ExamAnalysis::openedItems() const
{
    ClientDataSet &rows = *m_context.module.CDSExamitem;
    QVector<ItemAnalysis::Item> items;
    for (rows.first(); !rows.eof(); rows.next()) {
        ItemAnalysis::Item item;
        item.id = rows.text(QStringLiteral("id"));
        item.key = rows.text(QStringLiteral("Answer"));
        item.question = unpadded(rows.text(QStringLiteral("question")));
        const char *const choices[4] = {"choicea", "choiceb", "choicec", "choiced"};
        for (int i = 0; i < 4; ++i)
            item.choices[i] = unpadded(rows.text(QString::fromLatin1(choices[i])));
        item.image = rows.integer(QStringLiteral("isimage"));
        item.score = rows.number(QStringLiteral("score"));
        item.correctR = rows.number(QStringLiteral("CorrectR"));
        items << item;
    }
    return items;
}

// Reads, computes and writes back in that order, each part running only if the one before it
// succeeded. The earlier analysis is cancelled at the start, so a run that fails midway leaves the
// dependent methods refusing rather than working on old rates.
ExamAnalysis::Analysis ExamAnalysis::correctRates(const Exam &exam)
{
    Analysis result;
    m_analysed = false;
    m_rates = ItemAnalysis::Rates();
    m_answers.clear();
    result.step = Failed;
    TCM1 &module = m_context.module;
    QElapsedTimer clock;
    clock.start();
    QVector<ItemAnalysis::View> views;
    // The items, the choice rows and the click log are read side by side.
    const bool read = DataSetSteps::openTogether(
        {{*module.CDSExamitem, QLatin1String(statements::ExamitemOfExamById), {exam.examid}},
         {*module.CDSExamCheck, QLatin1String(statements::ExamCheckOfExamByItem), {exam.examid}},
         {*module.CDSExamClick, QLatin1String(statements::ExamClickOfExamById), {exam.examid}}},
        &result.message);
    if (read) {
        m_items = openedItems();
        ClientDataSet &answers = *module.CDSExamCheck;
        m_answers.reserve(answers.recordCount());
        // Field positions are looked up once and the rows read by index, which spares a lookup by
        // name for each cell of what can be a long table.
        const int item = answers.fieldIndex(QStringLiteral("ExamitemID"));
        const int user = answers.fieldIndex(QStringLiteral("Userid"));
        const int answer = answers.fieldIndex(QStringLiteral("StudAns"));
        const int mark = answers.fieldIndex(QStringLiteral("Result"));
        for (int r = 0; r < answers.recordCount(); ++r)
            m_answers << ItemAnalysis::Answer{
                answers.valueAt(r, item).toString(), answers.valueAt(r, user).toString(),
                answers.valueAt(r, answer).toString(), answers.valueAt(r, mark).toString()};
        ClientDataSet &clicks = *module.CDSExamClick;
        views.reserve(clicks.recordCount());
        const int id = clicks.fieldIndex(QStringLiteral("id"));
        const int userid = clicks.fieldIndex(QStringLiteral("userid"));
        const int time = clicks.fieldIndex(QStringLiteral("clicktime"));
        for (int r = 0; r < clicks.recordCount(); ++r)
            views << ItemAnalysis::View{clicks.valueAt(r, id).toString(),
                                        clicks.valueAt(r, userid).toString(),
                                        clicks.valueAt(r, time).toLongLong(),
                                        {},
                                        {}};
    }
    // restart returns the time so far and starts again from zero, so the computing time below does
    // not include the reading. It is taken before writeBack, so the saving is not counted either.
    m_times.readMs = clock.restart();
    if (read) {
        m_rates = ItemAnalysis::correctRates(exam.head(), m_items, m_answers, views);
        m_times.computeMs = clock.elapsed();
        // A failure reported by the calculation stops here, before writeBack, so no rate on the
        // server changes.
        if (!m_rates.failure.isEmpty()) {
            result.step = Refused;
            result.message = m_rates.failure;
        } else if (writeBack(exam, &result.message)) {
            result.step = Done;
            // Set only after the rates are stored, because sortedRates has the server sort by
            // them. The exam's id is kept so that statistics can tell whether the analysis belongs
            // to the exam it is asked about.
            m_analysed = true;
            m_analysedExam = exam.examid;
        }
    }
    // The rates are handed over in every outcome, even when saving them failed; the step tells the
    // caller whether they were stored.
    result.rates = m_rates;
    closeAll();
    return result;
}

// Opens the items with the same statement the analysis read them with, so row k belongs to rate k.
// The walk also gathers the item count and the point total that student passes on later. The item
// rates are applied first, then the exam's mean.
bool ExamAnalysis::writeBack(const Exam &exam, QString *failure)
{
    TCM1 &module = m_context.module;
    ClientDataSet &items = *module.CDSExamitem;
    if (!DataSetSteps::openWith(items, QLatin1String(statements::ExamitemOfExamById), {exam.examid}, failure))
        return false;
    m_itemCount = items.recordCount();
    m_pointTotal = 0;
    int k = 0;
    for (items.first(); !items.eof(); items.next(), ++k) {
        m_pointTotal += items.number(QStringLiteral("score"));
        // An item without a computed rate keeps its stored CorrectR, but it has already been
        // counted in the point total.
        if (k >= m_rates.rate.size())
            continue;
        items.edit();
        // The rate goes through its printed form, so the stored number is the one the reports
        // show.
        items.setValue(QStringLiteral("CorrectR"), fixed2(m_rates.rate.at(k)).toDouble());
        items.post();
    }
    if (!DataSetSteps::apply(items, failure))
        return false;
    ClientDataSet &row = *module.CDSXumexamid;
    // An exam that has no row any more counts as a failure, since there is nowhere to store the
    // mean.
    if (!DataSetSteps::openWith(row, QLatin1String(statements::XumexamidByExamid), {exam.examid}, failure) ||
        row.isEmpty())
        return false;
    row.edit();
    row.setValue(QStringLiteral("CorrectTR"), fixed2(m_rates.meanRate).toDouble());
    return DataSetSteps::postAndApply(row, failure);
}

// Closes the four data sets that correctRates and writeBack open; the other methods close their
// own sets after reading. The filter on CDSExamCheck is switched off as well, so that it is not
// left on for the next user of the set.
void ExamAnalysis::closeAll()
{
    TCM1 &module = m_context.module;
    module.CDSExamCheck->setFiltered(false);
    module.CDSExamitem->close();
    module.CDSExamCheck->close();
    module.CDSExamClick->close();
    module.CDSXumexamid->close();
}

// The items are read again in the server's order of CorrectR, which is why the rates must have
// been written back first.
ExamAnalysis::Text ExamAnalysis::sortedRates(const Exam &exam)
{
    Text result;
    if (!m_analysed) {
        result.step = Refused;
        result.message = QStringLiteral("請先進行答對率分析");
        return result;
    }
    QVector<ItemAnalysis::Item> items;
    if (!readItems(QLatin1String(statements::ExamitemOfExamByCorrectRateDesc), {exam.examid}, &items,
                   &result.message)) {
        result.step = Failed;
        return result;
    }
    m_context.module.CDSExamitem->close();
    // The mean comes from the Exam passed in and not from m_rates, so the caller must bring
    // correctTR up to date after an analysis.
    result.text = ItemAnalysis::sortedReport(items, exam.correctTR);
    result.step = Done;
    return result;
}

// Builds one line each for the question, the four choices, the key and the rate, and one for the
// picture number if the item has one.
ExamAnalysis::Text ExamAnalysis::itemText(const QString &id, bool twoDecimals)
{
    Text result;
    QVector<ItemAnalysis::Item> items;
    if (!readItems(QLatin1String(statements::ExamitemById), {id.toLongLong()}, &items, &result.message)) {
        result.step = Failed;
        return result;
    }
    m_context.module.CDSExamitem->close();
    result.step = Done;
    // An id without a row is no failure: the step is Done and the text stays empty.
    if (items.isEmpty())
        return result;
    const ItemAnalysis::Item &item = items.first();
    QStringList lines{QStringLiteral("題目: ") + item.question};
    const QString letters = QStringLiteral("ABCD");
    // Letters and choices run in step, so index 0 gives the line starting "A. " and index 3 the
    // one starting "D. ".
    for (int i = 0; i < 4; ++i)
        lines << letters.at(i) + QStringLiteral(". ") + item.choices[i];
    lines << QStringLiteral("答案: ") + item.key
          << QStringLiteral("答對率: ") +
                 (twoDecimals ? fixed2(item.correctR) : ItemAnalysis::wide(item.correctR, 8));
    if (item.image > 0)
        lines << QStringLiteral("圖形編號: %1").arg(item.image);
    result.text = lines.join(QLatin1Char('\n'));
    return result;
}

// Looks up the course by the exam's course id, year and semester, the last two sent as text. The
// first row returned is the head count, so a caller that wants the ids must skip it.
ExamAnalysis::Students ExamAnalysis::enrolment(const Exam &exam)
{
    Students result;
    if (!m_analysed) {
        result.step = Refused;
        result.message = QStringLiteral("請先進行答對率分析!");
        return result;
    }
    ClientDataSet &users = *m_context.module.CDSExamCourseUser;
    if (!DataSetSteps::openWith(users, QLatin1String(statements::ExamCourseUserOfCourseByUserid),
                                {exam.courseId, QString::number(exam.year), QString::number(exam.semester)},
                                &result.message)) {
        result.step = Failed;
        return result;
    }
    result.rows << QStringLiteral("修課人數: %1 人").arg(users.recordCount());
    for (users.first(); !users.eof(); users.next())
        result.rows << Trim(users.text(QStringLiteral("userid")));
    users.close();
    result.step = Done;
    return result;
}

// Collects the score, the name and the click log of one student, then leaves the calculation to
// StudentTiming. The item count and point total come from the last write-back, so correctRates has
// to run first. If one of the three cannot be opened, an empty result comes back and failure holds
// the reason.
StudentTiming::Result ExamAnalysis::student(const Exam &exam, const QString &userid, QString *failure)
{
    TCM1 &module = m_context.module;
    ClientDataSet &scores = *module.CDSExamScore;
    ClientDataSet &users = *module.CDSExamUser;
    ClientDataSet &clicks = *module.CDSExamClick;
    if (!DataSetSteps::openWith(scores, QLatin1String(statements::ExamScoreOfUserAndExam),
                                {userid, exam.examid}, failure) ||
        !DataSetSteps::openWith(users, QLatin1String(statements::ExamUserById), {userid}, failure) ||
        !DataSetSteps::openWith(clicks, QLatin1String(statements::ExamClickOfUserAndExam),
                                {userid, exam.examid}, failure))
        return {};
    scores.first();
    // A student without a score row counts as 0 points, and one without a user row gets an empty
    // name; neither stops the timing.
    const double points = scores.isEmpty() ? 0 : scores.number(QStringLiteral("score"));
    users.first();
    const QString name = users.isEmpty() ? QString() : Trim(users.text(QStringLiteral("username")));
    QVector<ItemAnalysis::View> views;
    for (clicks.first(); !clicks.eof(); clicks.next())
        views << ItemAnalysis::View{clicks.text(QStringLiteral("id")), userid,
                                    clicks.value(QStringLiteral("clicktime")).toLongLong(),
                                    clicks.text(QStringLiteral("Ans")), clicks.text(QStringLiteral("SAns"))};
    scores.close();
    users.close();
    clicks.close();
    const ItemAnalysis::ExamHead head = exam.head();
    return StudentTiming::build({head.course, head.type, m_itemCount, m_pointTotal}, userid, name, points,
                                views);
}

// Calls student for one id after another, which opens three data sets each time, so the duration
// grows with the list. The lines are tab-separated under the header of StudentTiming.
ExamAnalysis::Text ExamAnalysis::allStudents(const Exam &exam, const QStringList &userids)
{
    Text result;
    QStringList lines{StudentTiming::tableHeader()};
    for (const QString &userid : userids) {
        QString failure;
        const StudentTiming::Result one = student(exam, userid, &failure);
        // A student whose result has no cells gets no line. That includes one whose data could not
        // be read, and the step is still Done.
        if (!one.cells.isEmpty())
            lines << one.cells.join(QLatin1Char('\t'));
    }
    result.text = lines.join(QLatin1Char('\n'));
    result.step = Done;
    return result;
}

// Reads the score rows, takes the column that fits the kind and lets ScoreDistribution build the
// result. result is written only once all reads have succeeded; on Failed it is untouched.
Outcome<ExamAnalysis::Step> ExamAnalysis::distribution(ScoreDistribution::Kind kind, const Exam &exam,
                                                       ScoreDistribution::Result *result)
{
    Outcome<Step> outcome;
    outcome.step = Failed;
    TCM1 &module = m_context.module;
    double choiceTotal = 0;
    // The choice kinds need the highest score the items can give, the sum of their points: items
    // of 2, 2 and 3 points make 7. For Total it stays 0. They also cancel the analysis, so
    // sortedRates, enrolment and statistics ask for a new one afterwards.
    if (kind != ScoreDistribution::Total) {
        m_analysed = false;
        QVector<ItemAnalysis::Item> items;
        if (!readItems(QLatin1String(statements::ExamitemOfExam), {exam.examid}, &items, &outcome.message))
            return outcome;
        module.CDSExamitem->close();
        for (const ItemAnalysis::Item &item : items)
            choiceTotal += item.score;
    }
    ClientDataSet &scores = *module.CDSExamScore;
    const char *byOrder = kind == ScoreDistribution::ChoiceByScore ? statements::ExamScoreOfExamByScoreDesc
                                                                   : statements::ExamScoreOfExamByUserid;
    if (!DataSetSteps::openWith(scores, QLatin1String(byOrder), {exam.examid}, &outcome.message))
        return outcome;
    QVector<ScoreDistribution::Row> rows;
    // Total counts the whole paper's score in TScore, the other kinds the column score.
    const QString field =
        kind == ScoreDistribution::Total ? QStringLiteral("TScore") : QStringLiteral("score");
    for (scores.first(); !scores.eof(); scores.next())
        rows << ScoreDistribution::Row{scores.text(QStringLiteral("Userid")),
                                       scores.text(QStringLiteral("UserName")), scores.number(field),
                                       scores.integer(QStringLiteral("ExamTime"))};
    scores.close();
    const ItemAnalysis::ExamHead head = exam.head();
    *result = ScoreDistribution::build(kind, rows, choiceTotal, head.course, head.type);
    outcome.step = result->failure.isEmpty() ? Done : Refused;
    outcome.message = result->failure;
    return outcome;
}

// Needs the versions the candidates had and the item order of each version, and combines them with
// the items and answers kept from correctRates. Those belong to one exam, so an analysis of
// another exam is refused too.
ExamAnalysis::Statistics ExamAnalysis::statistics(const Exam &exam)
{
    Statistics result;
    if (!m_analysed || m_analysedExam != exam.examid) {
        result.step = Refused;
        result.message = QStringLiteral("請先進行答對率分析");
        return result;
    }
    result.step = Failed;
    QElapsedTimer clock;
    clock.start();
    ClientDataSet &orders = *m_context.module.CDSExamOrderSequence;
    if (!DataSetSteps::openWith(orders, QLatin1String(statements::ExamOrderSequenceOfExamByTime),
                                {exam.examid}, &result.message))
        return result;
    // A candidate's latest recorded version is the one he handed in.
    QHash<QString, int> versions;
    // The rows come in order of time and insert replaces an earlier entry, so the last one wins:
    // "007" with version 3 followed by "7" with version 5 leaves "7" with 5.
    for (orders.first(); !orders.eof(); orders.next())
        versions.insert(numericId(orders.text(QStringLiteral("Userid"))),
                        orders.integer(QStringLiteral("OrderSequence")));
    orders.close();
    QHash<int, QStringList> paperOrders;
    for (const int version : versions) {
        // Candidates can share a version, so each order is read once. A number that is no version
        // is skipped before orderClause makes it part of the command text, and it gets no entry in
        // paperOrders.
        if (paperOrders.contains(version) || !PaperVersion::isVersion(version))
            continue;
        QVector<ItemAnalysis::Item> items;
        if (!readItems(QLatin1String(statements::ExamitemOfExamThenVersionOrderForStaff) +
                           PaperVersion::orderClause(version),
                       {exam.examid}, &items, &result.message))
            return result;
        QStringList ids;
        for (const ItemAnalysis::Item &item : items)
            ids << item.id;
        paperOrders.insert(version, ids);
    }
    m_context.module.CDSExamitem->close();
    // As in correctRates, reading and computing are timed apart; the reading covers the versions
    // and their item orders.
    m_times.readMs = clock.restart();
    result.result = ItemStatistics::compute(m_items, m_answers, versions, paperOrders);
    m_times.computeMs = clock.elapsed();
    result.step = Done;
    return result;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a file already
// there survives a failed save.
QString ExamAnalysis::saveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The order matters: commit is reached only when every byte was taken, and a short write falls
    // through to the message with the target unchanged.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return {};
    return QStringLiteral("檔案無法寫入: ") + path;
}
