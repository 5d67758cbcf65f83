#include "ExamListing.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "ExamWindow.h"
#include "ServerTime.h"
#include "statements/ExamStatements.h"
#include "text/Trim.h"

using namespace xumexam;

namespace {

constexpr int kAttempts = 2;

} // namespace

ExamListing::Result ExamListing::list(bool rehearsal)
{
    Result result;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        QDateTime now;
        QString failure;
        if (ServerTime::read(m_context, &now, &failure) && listAt(now, rehearsal, &result.entries)) {
            result.step = Listed;
            return result;
        }
    }
    result.step = ConnectionProblem;
    result.message = QStringLiteral("連線有問題!");
    return result;
}

bool ExamListing::listAt(const QDateTime &now, bool rehearsal, QVector<Entry> *entries)
{
    const TCM1 &module = m_context.module;
    ClientDataSet &exams = *module.CDSXumexamid;
    const bool inWindow = module.UserRole == 1 && !rehearsal;
    QVariantList params{1, module.ExamYear, module.ExamSemester};
    if (inWindow)
        params << ExamWindow::listedAfter(now) << ExamWindow::listedBefore(now);
    QString failure;
    if (!DataSetSteps::openWith(exams,
                                QLatin1String(inWindow ? statements::OpenExamsOfSemesterInWindow
                                                       : statements::OpenExamsOfSemester),
                                params, &failure))
        return false;
    entries->clear();
    for (exams.first(); !exams.eof(); exams.next()) {
        const QString examid = exams.text(QStringLiteral("examid"));
        entries->append({QStringLiteral("[%1] [%2] [%3] [%4]")
                             .arg(examid, Trim(exams.text(QStringLiteral("coursename"))),
                                  Trim(exams.text(QStringLiteral("examtype"))),
                                  Trim(exams.text(QStringLiteral("teacher")))),
                         examid});
    }
    return true;
}
