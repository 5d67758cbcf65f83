/*
 * Readies a paper in two calls: prepare fills the session's exam fields and draws a version, and
 * loadPaper opens the items in that version's order. m_OrderSequence, m_IndexStr and
 * module.TestVersion describe one version and must change together. prepare has to come first,
 * because loadPaper uses its draw when no version is recorded.
 */
#include "PaperLoad.h"

#include "AttemptVersion.h"
#include "ChosenExam.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PaperVersion.h"
#include "statements/CheckingStatements.h"
#include "statements/ExamStatements.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

using namespace xumexam;

namespace {

const QString kNoPaper = QStringLiteral("請選擇正確之試卷編號!");

} // namespace

PaperLoad::Result PaperLoad::prepare(const Entries &entries, bool rehearsal)
{
    if (!rehearsal && Trim(entries.course).isEmpty())
        return {NoPaper, kNoPaper};
    TCM1 &module = m_context.module;
    if (!module.SQLConnection1->setConnected(true))
        return {ServerError, module.SQLConnection1->lastError()};
    ClientDataSet &exam = *module.CDSXumexamid;
    // locate also leaves the dataset on the exam's row, from which ChosenExam::take fills the
    // session below.
    if (!exam.isActive() || !exam.locate(QStringLiteral("examid"), {module.Examid}))
        return {NoPaper, kNoPaper};

    module.ExamCourse = Trim(entries.course);
    module.ExamType = Trim(entries.type);
    module.ExamYear = Trim(entries.year).toInt();
    module.ExamSemester = Trim(entries.semester).toInt();
    const quint32 ticks = m_context.workstation.tickCount();
    // An even tick count gives 1 and an odd one gives 2: 1000 waits one second, 1001 waits two.
    m_SQLOrder = int(ticks % 2) + 1;
    m_OrderSequence = PaperVersion::draw(ticks);
    m_IndexStr = PaperVersion::orderClause(m_OrderSequence);
    module.TestVersion = QString::number(m_OrderSequence);
    ChosenExam::take(module, exam);
    return {Drawn, {}};
}

PaperLoad::Result PaperLoad::loadPaper()
{
    TCM1 &module = m_context.module;
    QString failure;
    int recorded = 0;
    if (!AttemptVersion::latest(m_context, &recorded, &failure))
        return {ServerError, failure};
    // 0 stands for no recorded version. A recorded one must replace the draw before the items are
    // opened, since the order clause goes into that query's text.
    if (recorded != 0) {
        m_OrderSequence = recorded;
        m_IndexStr = PaperVersion::orderClause(recorded);
        module.TestVersion = QString::number(recorded);
    }
    if (!DataSetSteps::openWith(*module.CDSExamitem,
                                QLatin1String(statements::ExamitemOfExamThenVersionOrder) + m_IndexStr,
                                {module.Examid}, &failure))
        return {ServerError, failure};
    if (recorded != 0)
        return {Loaded, {}};
    // The version is kept for every later entry, which must show every item where it was.
    ClientDataSet &versions = *module.CDSExamOrderSequence;
    if (!DataSetSteps::openWith(versions, QLatin1String(statements::NoExamOrderSequence), {}, &failure))
        return {ServerError, failure};
    versions.insert();
    versions.setValue(QStringLiteral("Examid"), module.Examid);
    versions.setValue(QStringLiteral("Userid"), module.UserID);
    versions.setValue(QStringLiteral("OrderSequence"), m_OrderSequence);
    versions.setValue(QStringLiteral("Examtime"), m_context.workstation.currentDateTime());
    // These rows have no update-error dialog: a refused row is told here.
    const bool stored = DataSetSteps::postAndApply(versions, &failure);
    // Read before the dataset is closed, and used only when postAndApply left no message of its
    // own.
    const QString refusal = versions.lastError();
    versions.close();
    // The draw stays in the members, so calling loadPaper again opens the same order and tries to
    // record it again.
    if (!stored)
        return {ServerError, failure.isEmpty() ? refusal : failure};
    return {Loaded, {}};
}
