/*
 * Gathers the reads that a candidate's session will make on opening and hands them to the
 * connection in one call. No data set is opened and no result comes back. The parts of the paper
 * held in the session module decide which reads join the click log.
 */
#include "SessionOpening.h"

#include "ClientModuleUnit1.h"
#include "PaperParts.h"
#include "statements/AuthoringStatements.h"
#include "statements/ExamStatements.h"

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
    // Pairs a statement with the provider of the data set that will later open it; the data set
    // itself is not changed.
    const auto open = [](const ClientDataSet *rows, const char *command, const QVector<Param> &params) {
        return CommandRequest{rows->providerName(), QString::fromLatin1(command), params};
    };
    // The statements AttemptStart, AnswerBackup, AnswerRecovery and PaperLoading send, word for
    // word: a prefetched read is answered only to the same text.
    QVector<CommandRequest> opens{open(module.CDSExamClick, statements::ExamClickOfCandidate, attempt)};
    // Parts the paper lacks add nothing: essays alone make 1 + 3 = 4 requests, all three parts 1 +
    // 2 + 4 + 3 = 10.
    if (parts.choice)
        opens << open(module.CDSExamBackupChoice, statements::ExamBackupChoiceOfCandidate, attempt)
              << open(module.CDSExamBackupChoice, statements::ExamBackupChoiceOfCandidateInOrder, attempt);
    if (parts.fill)
        opens << open(module.CDSExamBackupFill, statements::ExamBackupFillOfCandidate, attempt)
              << open(module.CDSExamFillItem, statements::ExamFillitemOfExam, exam)
              << open(module.CDSExamFill, statements::ExamFillOfExamByIdseq, exam)
              << open(module.CDSExamBackupFill, statements::ExamBackupFillOfCandidateInOrder, attempt);
    if (parts.essay)
        opens << open(module.CDSExamBackupAns, statements::ExamBackupAnsOfCandidate, attempt)
              << open(module.CDSExamAns, statements::ExamAnsOfExamByIdseq, exam)
              << open(module.CDSExamBackupAns, statements::ExamBackupAnsOfCandidateInOrder, attempt);
    module.SQLConnection1->prefetch(opens);
}

} // namespace SessionOpening
