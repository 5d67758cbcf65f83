#include "SessionOpening.h"

#include "ClientModuleUnit1.h"
#include "PaperParts.h"

using namespace xumexam;

namespace SessionOpening {

void prefetch(const UseCaseContext &context)
{
    TCM1 &module = context.module;
    if (module.UserRole != 1)
        return;
    const PaperParts parts = PaperParts::ofSession(module);
    const QVector<Param> exam{{QStringLiteral("Q1"), module.Examid}};
    const QVector<Param> attempt{{QStringLiteral("Q1"), module.Examid},
                                 {QStringLiteral("Q2"), module.UserID}};
    const auto open = [](const ClientDataSet *rows, const char *command, const QVector<Param> &params) {
        return CommandRequest{rows->providerName(), QString::fromLatin1(command), params};
    };
    // The same statements, in the same words, as AttemptStart, AnswerBackup, AnswerRecovery and
    // PaperLoading send them.
    QVector<CommandRequest> opens{open(
        module.CDSExamClick, "Select * from ExamClick where (Examid = :Q1) and (Userid = :Q2)", attempt)};
    if (parts.choice)
        opens << open(module.CDSExamBackupChoice,
                      "Select * from ExamBackupChoice where (Examid = :Q1) and (Userid = :Q2)", attempt)
              << open(module.CDSExamBackupChoice,
                      "SELECT * FROM ExamBackupChoice WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BID ASC",
                      attempt);
    if (parts.fill)
        opens << open(module.CDSExamBackupFill,
                      "Select * from ExamBackupFill where (Examid = :Q1) and (Userid = :Q2)", attempt)
              << open(module.CDSExamFillItem, "Select * from ExamFillitem Where examid = :Q1", exam)
              << open(module.CDSExamFill, "Select * from ExamFill where (examid = :Q1) order by idseq", exam)
              << open(module.CDSExamBackupFill,
                      "SELECT * FROM ExamBackupFill WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BFID ASC",
                      attempt);
    if (parts.essay)
        opens << open(module.CDSExamBackupAns,
                      "Select * from ExamBackupAns where (Examid = :Q1) and (Userid = :Q2)", attempt)
              << open(module.CDSExamAns, "Select * from ExamAns Where (Examid = :Q1) order by idseq", exam)
              << open(module.CDSExamBackupAns,
                      "SELECT * FROM ExamBackupAns WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BAID ASC",
                      attempt);
    module.SQLConnection1->prefetch(opens);
}

} // namespace SessionOpening
