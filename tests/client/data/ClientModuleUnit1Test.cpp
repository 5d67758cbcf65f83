/*
 * Checks the client data module TCM1: how its data sets are wired, and what happens when rows are
 * deleted, posted or refused. The wiring test works on a bare module; the others build on
 * ConnectedModuleTest, which starts the module with a test server and answers refused rows from a
 * script. They change rows through the module's data sets and then query the server separately, so
 * a change still waiting in the local log is not taken for a stored one. Data sets differ in when
 * changes leave: bank items go at once, while staged items, users and exam rows wait for
 * applyUpdates().
 */
#include "ClientModuleUnit1.h"
#include "ModuleFixture.h"
#include "statements/AuthoringStatements.h"
#include "statements/ShellStatements.h"
#include "TestClientEnvironment.h"
#include "TestRows.h"
#include "UpdateErrorDialogScript.h"

#include <QTableWidget>

using namespace xumexam;
using namespace xumexam::test;

namespace {

using DataSetMember = ClientDataSet *const TCM1::*;

// The expected wiring of one data set. The pointer to member lets a static list of cases name a
// data set before a module exists.
struct DataSetCase
{
    DataSetMember member;
    const char *name;
    const char *provider;
    bool showsUpdateError;
};

TEST(DataModuleTest, EveryTableHasItsDataSetOnTheConnection)
{
    // Declared before the module so that it exists while the module is built and is destroyed
    // after it.
    const TestClientEnvironment environment;
    // Names are compared with exact case, so an uneven spelling such as DSPExambackupAns has to
    // stay as the module has it. The rows ending in false must have no handler for refused rows.
    const DataSetCase cases[] = {
        {&TCM1::CDSXumexamid, "CDSXumexamid", "XumexamidProvider", true},
        {&TCM1::CDSExamitem, "CDSExamitem", "ExamitemProvider", true},
        {&TCM1::CDSExamAns, "CDSExamAns", "ExamAnsProvider", true},
        {&TCM1::CDSExamFillItem, "CDSExamFillItem", "ExamFillItemProvider", true},
        {&TCM1::CDSExamFill, "CDSExamFill", "DSPExamFill", true},
        {&TCM1::CDSExamImage, "CDSExamImage", "ExamImageProvider", true},
        {&TCM1::CDSTempExam, "CDSTempExam", "TempExamProvider", false},
        {&TCM1::CDSNaExam, "CDSNaExam", "NaExamProvider", false},
        {&TCM1::CDSNaCourse, "CDSNaCourse", "NaCourseProvider", true},
        {&TCM1::CDSExamUser, "CDSExamUser", "ExamUserProvider", true},
        {&TCM1::CDSExamDept, "CDSExamDept", "ExamDeptProvider", true},
        {&TCM1::CDSExamCourse, "CDSExamCourse", "ExamCourseProvider", true},
        {&TCM1::CDSExamCourseUser, "CDSExamCourseUser", "ExamCourseUserProvider", true},
        {&TCM1::CDSExamCheck, "CDSExamCheck", "ExamCheckProvider", true},
        {&TCM1::CDSExamFillAnswer, "CDSExamFillAnswer", "ExamFillAnswerProvider", true},
        {&TCM1::CDSExamAnsScore, "CDSExamAnsScore", "DSPExamAnsScore", true},
        {&TCM1::CDSExamScore, "CDSExamScore", "ExamScoreProvider", true},
        {&TCM1::CDSExamTrack, "CDSExamTrack", "DSPExamTrack", true},
        {&TCM1::CDSExamLog, "CDSExamLog", "DSPExamLog", true},
        {&TCM1::CDSExamClick, "CDSExamClick", "DSPExamClick", true},
        {&TCM1::CDSExamDelay, "CDSExamDelay", "ExamDelayProvider", true},
        {&TCM1::CDSExamBackupChoice, "CDSExamBackupChoice", "DSPExamBackupChoice", true},
        {&TCM1::CDSExamBackupFill, "CDSExamBackupFill", "DSPExamBackupFill", true},
        {&TCM1::CDSExamBackupAns, "CDSExamBackupAns", "DSPExambackupAns", true},
        {&TCM1::CDSExamOrderSequence, "CDSExamOrderSequence", "DSPExamOrderSequence", false},
    };
    TCM1 module;
    // The loop alone would not notice a data set added to the module without a row here; the count
    // does.
    EXPECT_EQ(module.findChildren<ClientDataSet *>().size(), std::size(cases));
    for (const DataSetCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ClientDataSet *dataSet = module.*c.member;
        EXPECT_EQ(dataSet->name(), QLatin1String(c.name));
        EXPECT_EQ(dataSet->providerName(), QLatin1String(c.provider));
        EXPECT_NE(dataSet->table(), nullptr);
        EXPECT_EQ(dataSet->connection(), module.SQLConnection1);
        // The handler is a callable, and the conversion to bool asks only whether one is set.
        EXPECT_EQ(bool(dataSet->onReconcileError), c.showsUpdateError);
    }
}

// Refused rows are answered by a script unless a test puts the module's own dialog back.
class ConnectedModuleTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        startModule({});
        // A skip or fatal failure inside startModule() returns only from that call, so it has to
        // be checked before the module is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        serveAnyStatement();
        // The error is copied into the list before the answer sees it. The list therefore keeps
        // the values as the module passed them, even when the answer changes the error.
        module->showUpdateError = [this](ReconcileError &error) {
            shownErrors << error;
            return answer ? answer(error) : ReconcileAction::Skip;
        };
    }

    // Parameters are numbered by position from 1, so params[0] becomes Q1. A failed open is
    // reported here with the data set's own error and also returned, so that the caller can stop.
    bool openDataSet(ClientDataSet *dataSet, const char *command, const QVariantList &params = {})
    {
        dataSet->setCommandText(QString::fromLatin1(command));
        for (int i = 0; i < params.size(); ++i)
            dataSet->setParam(QStringLiteral("Q%1").arg(i + 1), params[i]);
        const bool opened = dataSet->open();
        EXPECT_TRUE(opened) << dataSet->lastError().toStdString();
        return opened;
    }

    // While this is empty, refused rows are skipped. A lambda that captures locals by reference
    // must be cleared before they go out of scope.
    std::function<ReconcileAction(ReconcileError &)> answer;
    // Grows over the whole test unless it is cleared, since nothing resets it between applies.
    QVector<ReconcileError> shownErrors;
};

class ExamDeleteCascadeTest : public ConnectedModuleTest
{
protected:
    // Deletes the first of two exams and uses the second, with its five items, as a witness that
    // nothing else is removed. It returns void because the ASSERT macros require that.
    void deleteExamWithItems(int itemCount)
    {
        insertRows("XumexamidProvider", {row({{"coursename", "解剖學"}}), row({{"coursename", "生理學"}})});
        // The server assigns the ids, so they are read back before items can refer to them.
        const QVariantList examids =
            serverColumn("XumexamidProvider", "Select * from XumExamid order by examid", "examid");
        ASSERT_EQ(examids.size(), 2);
        const int deleted = examids[0].toInt();
        const int kept = examids[1].toInt();
        QVector<QVariantMap> items;
        for (int i = 0; i < itemCount; ++i)
            items << row({{"examid", deleted}, {"question", QStringLiteral("A%1").arg(i)}});
        for (int i = 0; i < 5; ++i)
            items << row({{"examid", kept}, {"question", QStringLiteral("B%1").arg(i)}});
        insertRows("ExamitemProvider", items);

        ASSERT_TRUE(openDataSet(module->CDSXumexamid, statements::XumexamidOfExamToEdit, {deleted}));
        // The items are removed from the server during this call, before the exam row itself is
        // sent. That is why the checks below expect no items but still two exams.
        module->CDSXumexamid->deleteRecord();
        const char *byExam = "Select * from Examitem where (examid = :Q1) order by id";
        EXPECT_EQ(serverColumn("ExamitemProvider", byExam, "id", {{"Q1", deleted}}).size(), 0)
            << module->CDSExamitem->lastError().toStdString();
        EXPECT_EQ(serverColumn("XumexamidProvider", "Select * from XumExamid", "examid").size(), 2)
            << "the exam row itself is applied by whoever deleted it";
        // Now the exam's own deletion is sent, and only the kept exam remains.
        ASSERT_EQ(module->CDSXumexamid->applyUpdates(0), 0)
            << module->CDSXumexamid->lastError().toStdString();

        // Guards against a deletion that reaches too far: B0 to B4 belong to the other exam and
        // must survive in their order.
        EXPECT_EQ(serverTexts("ExamitemProvider", byExam, "question", {{"Q1", kept}}),
                  QStringList({"B0", "B1", "B2", "B3", "B4"}));
        EXPECT_EQ(serverColumn("XumexamidProvider", "Select * from XumExamid", "examid"),
                  QVariantList({kept}));
        EXPECT_TRUE(shownErrors.isEmpty());
    }
};

// With nothing of its own to delete, the cascade must not fall back on rows of another exam.
TEST_P(ExamDeleteCascadeTest, AnExamWithoutItemsLeavesEveryItemAlone)
{
    deleteExamWithItems(0);
}

// Starts with 40 + 5 = 45 item rows on the server and must end with the 5 of the other exam.
TEST_P(ExamDeleteCascadeTest, AnExamsFortyItemsGoWithIt)
{
    deleteExamWithItems(40);
}

XUMEXAM_ON_BOTH_BACKENDS(ExamDeleteCascadeTest);

class BankItemTest : public ConnectedModuleTest
{
protected:
    void SetUp() override
    {
        ConnectedModuleTest::SetUp();
        // An early return in the base SetUp() does not end this one, so the state is checked again
        // before the module is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        insertRows("NaExamProvider", {row({{"Question", "題一"}, {"course", "藥理學"}}),
                                      row({{"Question", "題二"}, {"course", "藥理學"}}),
                                      row({{"Question", "題三"}, {"course", "藥理學"}})});
        // Opened in id order, so record numbers 1 to 3 match the order of the questions on the
        // server.
        ASSERT_TRUE(openDataSet(module->CDSNaExam, "Select * from NaExam order by id"));
    }

    QStringList serverQuestions()
    {
        return serverTexts("NaExamProvider", "Select * from NaExam order by id", "Question");
    }
};

TEST_P(BankItemTest, APostedItemIsOnTheServerAtOnceAndTheNextRowBecomesCurrentOnlyFromTheFirst)
{
    struct Case
    {
        int editedRow;
        int currentAfterPost;
    };
    const QStringList before = {"題一", "題二", "題三"};
    // Posting row 1 moves on to row 2, while rows 2 and 3 stay current after their own post.
    for (const Case c : {Case{1, 2}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.editedRow);
        ClientDataSet &bank = *module->CDSNaExam;
        ASSERT_TRUE(bank.setRecordNo(c.editedRow));
        const QString question = QStringLiteral("改過的題目 %1").arg(c.editedRow);
        bank.edit();
        ASSERT_TRUE(bank.setValue(QStringLiteral("Question"), question));
        // Collects each row the views are told about during the post, to catch a cursor move that
        // is undone before post() returns.
        QVector<int> cursorSeenByViews;
        const auto connection = QObject::connect(&bank, &ClientDataSet::currentChanged,
                                                 [&](int visibleRow) { cursorSeenByViews << visibleRow; });
        ASSERT_TRUE(bank.post());
        // The recorder has to go before the row is put back below, because it would also record
        // that second post.
        QObject::disconnect(connection);

        // An empty change log without a call to applyUpdates() shows that post() has already sent
        // the edit.
        EXPECT_EQ(bank.changeCount(), 0) << bank.lastError().toStdString();
        EXPECT_EQ(bank.recordNo(), c.currentAfterPost);
        EXPECT_FALSE(bank.controlsDisabled());
        // recordNo() counts from 1 and the signal's row from 0, so editedRow - 2 is the row before
        // the edited one. After editing row 3 the views must not be sent to index 1, the second
        // row.
        EXPECT_FALSE(cursorSeenByViews.contains(c.editedRow - 2)) << "views saw the step back";
        QStringList expected = before;
        expected[c.editedRow - 1] = question;
        EXPECT_EQ(serverQuestions(), expected);
        // Put the row back for the next case.
        ASSERT_TRUE(bank.setRecordNo(c.editedRow));
        bank.edit();
        bank.setValue(QStringLiteral("Question"), before[c.editedRow - 1]);
        ASSERT_TRUE(bank.post());
    }
    EXPECT_TRUE(shownErrors.isEmpty());
}

TEST_P(BankItemTest, AnAppendedOrDeletedItemIsOnTheServerAtOnce)
{
    ClientDataSet &bank = *module->CDSNaExam;
    bank.append();
    bank.setValue(QStringLiteral("Question"), QStringLiteral("題四"));
    ASSERT_TRUE(bank.post());
    EXPECT_EQ(bank.changeCount(), 0) << bank.lastError().toStdString();
    EXPECT_EQ(serverQuestions(), QStringList({"題一", "題二", "題三", "題四"}));
    const QVariantList ids = serverColumn("NaExamProvider", "Select * from NaExam order by id", "id");
    // The new row has the highest id, the last in the list. The local copy must have taken over
    // that id, which the server assigned.
    ASSERT_TRUE(bank.locate(QStringLiteral("Question"), {QStringLiteral("題四")}));
    EXPECT_EQ(bank.integer(QStringLiteral("id")), ids.last().toInt()) << "the server's id is filled in";

    ASSERT_TRUE(bank.locate(QStringLiteral("Question"), {QStringLiteral("題二")}));
    // Here the deletion itself is sent at once; no post() or applyUpdates() follows.
    bank.deleteRecord();
    EXPECT_EQ(bank.changeCount(), 0) << bank.lastError().toStdString();
    EXPECT_EQ(serverQuestions(), QStringList({"題一", "題三", "題四"}));
}

XUMEXAM_ON_BOTH_BACKENDS(BankItemTest);

class StagedItemTest : public ConnectedModuleTest
{
};

TEST_P(StagedItemTest, ANewRowTakesTheSessionsExamAndTheUserAsCreator)
{
    struct Case
    {
        int examid;
        const char *userID;
        int creatorid;
        bool append;
    };
    // The two cases cover insert() and append(). The user id is text but the creator is a number,
    // so "05123" is stored as 5123.
    for (const Case c : {Case{12, "05123", 5123, false}, Case{7, "900001", 900001, true}}) {
        SCOPED_TRACE(c.userID);
        module->Examid = c.examid;
        module->UserID = QString::fromLatin1(c.userID);
        ClientDataSet &staged = *module->CDSTempExam;
        ASSERT_TRUE(openDataSet(&staged, "Select * from TempExam where (examid = :Q1)", {c.examid}));
        c.append ? staged.append() : staged.insert();
        // Checked before the post, so the defaults must be filled in as soon as the new row is
        // opened.
        EXPECT_EQ(staged.integer(QStringLiteral("examid")), c.examid);
        EXPECT_EQ(staged.integer(QStringLiteral("creatorid")), c.creatorid);
        staged.setValue(QStringLiteral("question"), QStringLiteral("暫存題"));
        ASSERT_TRUE(staged.post());
        // Unlike a bank item, a staged item is sent by this explicit call.
        ASSERT_EQ(staged.applyUpdates(0), 0) << staged.lastError().toStdString();
        const QVector<Param> byExam = {{"Q1", c.examid}};
        const char *command = "Select * from TempExam where (examid = :Q1)";
        // Each case uses its own exam id, 12 or 7, so exactly one row can match.
        EXPECT_EQ(serverColumn("TempExamProvider", command, "creatorid", byExam),
                  QVariantList({c.creatorid}));
    }
}

XUMEXAM_ON_BOTH_BACKENDS(StagedItemTest);

class RefusedRowTest : public ConnectedModuleTest
{
protected:
    // A new user whose id the server already has.
    void postDuplicateUser(const QString &userid)
    {
        insertRows("ExamUserProvider", {row({{"userid", userid}, {"username", "王小明"}})});
        // No user matches "nobody", so the data set starts empty and the appended row is its only
        // one.
        ASSERT_TRUE(openDataSet(module->CDSExamUser, statements::ExamUserForOffice, {"nobody"}));
        module->CDSExamUser->append();
        module->CDSExamUser->setValue(QStringLiteral("userid"), userid);
        module->CDSExamUser->setValue(QStringLiteral("username"), QStringLiteral("李小華"));
        // Posting succeeds although the id is taken, because the change only enters the local log.
        // The conflict appears at the next applyUpdates().
        ASSERT_TRUE(module->CDSExamUser->post());
    }

    QStringList serverUsernames(const QString &userid)
    {
        return serverTexts("ExamUserProvider", "Select * from ExamUser where (userid = :Q1)", "username",
                           {{"Q1", userid}});
    }
};

TEST_P(RefusedRowTest, TheDialogsActionDecidesWhatBecomesOfTheRow)
{
    // What to expect after the first apply (changes and rows left), then from a second apply that
    // is answered with Skip.
    struct Case
    {
        ReconcileAction action;
        int changesKept;
        int rowsLeft;
        int errorsOfNextApply;
        bool correctedRowStored;
    };
    // Skip, Abort and Merge keep the pending row, which fails again next time. Correct keeps it
    // with the new id, so the next apply stores it. Cancel and Refresh drop both the change and
    // the row.
    const Case cases[] = {
        {ReconcileAction::Skip, 1, 1, 1, false},   {ReconcileAction::Abort, 1, 1, 1, false},
        {ReconcileAction::Merge, 1, 1, 1, false},  {ReconcileAction::Correct, 1, 1, 0, true},
        {ReconcileAction::Cancel, 0, 0, 0, false}, {ReconcileAction::Refresh, 0, 0, 0, false},
    };
    ClientDataSet &users = *module->CDSExamUser;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.action));
        // Each action gets ids of its own, so users stored in earlier rounds cannot collide with
        // this one.
        const QString taken = QStringLiteral("t%1").arg(int(c.action));
        const QString corrected = QStringLiteral("c%1").arg(int(c.action));
        // Opening the data set again in here also discards a change left pending by the round
        // before.
        ASSERT_NO_FATAL_FAILURE(postDuplicateUser(taken));
        shownErrors.clear();
        // The new id is written for each action, but only Correct may use it; the last check of
        // the round proves that.
        answer = [&](ReconcileError &error) {
            error.newValues[0] = corrected;
            return c.action;
        };

        // The refused row counts as an error whatever the answer is, even for Correct, which
        // stores nothing until the next apply.
        EXPECT_EQ(users.applyUpdates(0), 1);
        ASSERT_EQ(shownErrors.size(), 1);
        EXPECT_EQ(shownErrors[0].kind, ChangeKind::Insert);
        EXPECT_FALSE(shownErrors[0].message.isEmpty());
        // Still the taken id, since the script copied the error before the answer changed it.
        EXPECT_EQ(shownErrors[0].newValues[0], taken);
        EXPECT_EQ(users.changeCount(), c.changesKept);
        EXPECT_EQ(users.recordCount(), c.rowsLeft);

        // Back to skipping, and the lambda no longer refers to variables of this round.
        answer = nullptr;
        EXPECT_EQ(users.applyUpdates(0), c.errorsOfNextApply);
        EXPECT_EQ(serverUsernames(taken), QStringList({"王小明"}));
        EXPECT_EQ(serverUsernames(corrected), c.correctedRowStored ? QStringList({"李小華"}) : QStringList());
    }
}

TEST_P(RefusedRowTest, DataSetsWithoutTheDialogKeepTheRefusedRowQuietly)
{
    for (DataSetMember member : {&TCM1::CDSTempExam, &TCM1::CDSNaExam}) {
        // Smart pointers do not provide the ->* operator, so the raw pointer is needed to reach
        // the member.
        ClientDataSet &dataSet = *(module.get()->*member);
        SCOPED_TRACE(dataSet.name().toStdString());
        const QString table = dataSet.table()->name;
        // The two tables spell this column differently, question and Question. The name is taken
        // from the table's own definition so that one body serves both.
        const QString question = dataSet.fieldDef(dataSet.fieldIndex(QStringLiteral("question"))).name;
        insertRows(dataSet.providerName().toLatin1().constData(),
                   {QVariantMap{{question, QStringLiteral("原題")}}});
        dataSet.setCommandText(QStringLiteral("Select * from %1").arg(table));
        ASSERT_TRUE(dataSet.open()) << dataSet.lastError().toStdString();
        ASSERT_EQ(dataSet.recordCount(), 1);
        // A separate client deletes the row behind the data set's back, so the edit below no
        // longer finds it on the server.
        const auto gone =
            client->apply(dataSet.providerName(),
                          {WireTestClient::remove(row({{"id", dataSet.integer(QStringLiteral("id"))}}))});
        ASSERT_TRUE(gone.ok() && gone.reply.committed);

        dataSet.edit();
        dataSet.setValue(question, QStringLiteral("改過"));
        // For the bank items this post already tries to send the edit. It still returns true, and
        // the refused change stays in the log for the apply below.
        ASSERT_TRUE(dataSet.post());
        EXPECT_EQ(dataSet.applyUpdates(0), 1);
        EXPECT_EQ(dataSet.changeCount(), 1);
    }
    // Nothing reached the script in either round: refusals of these data sets show up only in the
    // return value and the change count.
    EXPECT_TRUE(shownErrors.isEmpty());
}

TEST_P(RefusedRowTest, WithoutTheProgramsDialogARefusedRowStaysInTheLogAndItsApplyFails)
{
    // Puts back the module's own handler. The refused row has to stay pending, as it does after
    // Skip.
    module->showUpdateError = ownUpdateError;
    ASSERT_NO_FATAL_FAILURE(postDuplicateUser(QStringLiteral("s01")));
    EXPECT_EQ(module->CDSExamUser->applyUpdates(0), 1);
    EXPECT_EQ(module->CDSExamUser->changeCount(), 1);
}

TEST_P(RefusedRowTest, TheRealDialogCorrectsTheRowOrAbortsOnCancel)
{
    module->showUpdateError = [](ReconcileError &error) { return UpdateErrorDialog::ask(error); };
    ASSERT_NO_FATAL_FAILURE(postDuplicateUser(QStringLiteral("s01")));
    ClientDataSet &users = *module->CDSExamUser;

    bool shown = false;
    // Must be set up before applyUpdates(), which does not return until the dialog has been
    // answered.
    whenUpdateErrorDialogShows([](UpdateErrorDialog &dialog) { press(dialog, QDialogButtonBox::Cancel); },
                               &shown);
    EXPECT_EQ(users.applyUpdates(0), 1);
    EXPECT_TRUE(shown);
    // Cancel keeps the change, so the second apply below brings up the dialog again for the same
    // row.
    EXPECT_EQ(users.changeCount(), 1);

    QStringList modifiedTexts;
    whenUpdateErrorDialogShows(
        [&](UpdateErrorDialog &dialog) {
            QTableWidget &grid = *dialog.fieldGrid();
            // Read before anything is edited, so these are the values the dialog offers at first:
            // the refused id and the new user's name.
            for (const char *field : {"userid", "username"})
                modifiedTexts << grid.item(dialog.gridRow(QLatin1String(field)),
                                           UpdateErrorDialog::ModifiedColumn)
                                     ->text();
            dialog.setSelectedAction(ReconcileAction::Correct);
            // Only the id is changed; the user name must go to the server as it was entered.
            grid.item(dialog.gridRow(QStringLiteral("userid")), UpdateErrorDialog::ModifiedColumn)
                ->setText("s02");
            press(dialog, QDialogButtonBox::Ok);
        },
        &shown);
    // Confirming the correction still returns one error, because only the local row has changed.
    EXPECT_EQ(users.applyUpdates(0), 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(modifiedTexts, QStringList({"s01", "李小華"}));
    // This apply sends the row with the id s02, which is free, so it goes through.
    EXPECT_EQ(users.applyUpdates(0), 0) << users.lastError().toStdString();
    EXPECT_EQ(serverUsernames(QStringLiteral("s02")), QStringList({"李小華"}));
}

XUMEXAM_ON_BOTH_BACKENDS(RefusedRowTest);

} // namespace
