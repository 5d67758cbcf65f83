/*
 * Covers the main menu's session from activation to logout, along with the removal of a user's
 * working documents. Each menu choice asks the server for its expected version before it is
 * recorded, so a stopped server or an outdated client blocks the choice. The signed-in identity is
 * held in the shared module and not in MenuSession, which is why the tests can create a new
 * session for each call. Logout works on folders in the file system, and temporary directories
 * stand in for the drives there.
 */
#include "MenuSession.h"
#include "SessionFixture.h"
#include "files/TemporaryDocuments.h"
#include "text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(TemporaryDocumentsTest, NamesThatLeaveTheFolderAreNeverUsed)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("work"));
    const QString work = root.filePath("work");
    ASSERT_TRUE(touch(root.filePath("evilExam.doc")));
    ASSERT_TRUE(touch(QDir(work).filePath("05123EXAM.DOC")));
    ASSERT_TRUE(touch(QDir(work).filePath("05124Exam.doc")));

    TemporaryDocuments::removeFrom(work, TemporaryDocuments::workingFolderNames("../evil", 7));
    TemporaryDocuments::removeFrom(work, TemporaryDocuments::workingFolderNames("05123", 7));

    EXPECT_TRUE(QFile::exists(root.filePath("evilExam.doc")));
    EXPECT_FALSE(QFile::exists(QDir(work).filePath("05123EXAM.DOC")));
    EXPECT_TRUE(QFile::exists(QDir(work).filePath("05124Exam.doc")));
}

// A teacher's menu session on a real server.
class MenuSessionTest : public SessionFixture
{
};

TEST_P(MenuSessionTest, EachChoiceIsCheckedAgainstTheServersVersionAndRecorded)
{
    MenuSession session(context());
    // Both choices go through one session and must leave one track row each, in the order chosen.
    for (const char *entry : {"考題編製", "密碼修改"}) {
        const MenuSession::Result result = session.choose(QString::fromUtf8(entry));
        EXPECT_EQ(result.step, MenuSession::Chosen);
        EXPECT_TRUE(result.message.isEmpty());
    }
    EXPECT_EQ(module->VerSion, QStringLiteral("4.05"));
    EXPECT_EQ(trackEvents("05123"), QStringList({"考題編製", "密碼修改"}));
    EXPECT_EQ(serverTexts("DSPExamTrack", "Select * from examtrack", "UserName"),
              QStringList({"王小明", "王小明"}));

    server->stop();
    const MenuSession::Result gone = session.choose(QStringLiteral("考題編製"));
    EXPECT_EQ(gone.step, MenuSession::ServerError);
    // Just the start of the message is compared, so the text after it may vary with the cause.
    EXPECT_TRUE(gone.message.startsWith(QStringLiteral("無法向伺服器確認程式版本")))
        << gone.message.toStdString();
}

TEST_P(MenuSessionTest, ActivationSwitchesTheDisplayAndReadsTheLink)
{
    const QString examtech = environment->settings().workingFolder().filePath(QStringLiteral("Examtech.txt"));
    // The first line of the file is the text to show and the second its target. The Windows line
    // ends must not end up in either of them.
    ASSERT_TRUE(TextFile::writeUtf8(examtech, QStringLiteral("考試說明\r\nhttps://exam.cl.edu.tw/help\r\n")));
    MenuSession session(context());
    const ExamtechLink link = session.activate();
    EXPECT_EQ(link.text(), QStringLiteral("考試說明"));
    EXPECT_EQ(link.target(), QStringLiteral("https://exam.cl.edu.tw/help"));
    EXPECT_EQ(environment->workstation().displayModes().last(), QSize(1024, 768));
    EXPECT_EQ(session.caption(), QStringLiteral("系統功能選單 |  使用者: 王小明  | 學/職號: 05123"));
}

TEST_P(MenuSessionTest, LogoutRemovesTheUsersDocumentsHereAndOnMarkedDrives)
{
    QTemporaryDir markedDrive;
    QTemporaryDir unmarkedDrive;
    // Maps two drive letters to temporary folders and then marks one. Entry 2 of SaveArray belongs
    // to E:, so F: stays unmarked and its files have to be left alone.
    environment->workstation().setDriveFolder("E:\\", markedDrive.path());
    environment->workstation().setDriveFolder("F:\\", unmarkedDrive.path());
    module->SaveArray[2] = 1;
    // The current exam's number is part of one document name, so 7 is what makes 05123_7.doc a
    // file to remove.
    module->Examid = 7;
    const QDir here(environment->folder());
    const QDir marked(markedDrive.path());
    const QDir unmarked(unmarkedDrive.path());
    for (const char *name : {"05123Exam.doc", "05123AnsList.doc", "05123_7.doc", "05123Examitem.docx"})
        ASSERT_TRUE(touch(here.filePath(name)));
    for (const char *name : {"05123Exam.doc", "05123Choice.doc", "05123ChoiceScore.txt"})
        ASSERT_TRUE(touch(marked.filePath(name)));
    ASSERT_TRUE(touch(here.filePath("99999Exam.doc")));
    ASSERT_TRUE(touch(unmarked.filePath("05123Exam.doc")));

    MenuSession(context()).logOut();

    // The pattern catches anything left under the user's number, whatever its ending, while the
    // file of user 99999 in the same folder must still be there.
    EXPECT_EQ(here.entryList({"05123*"}, QDir::Files), QStringList());
    EXPECT_EQ(marked.entryList(QDir::Files), QStringList());
    EXPECT_TRUE(here.exists("99999Exam.doc"));
    EXPECT_TRUE(unmarked.exists("05123Exam.doc"));
    EXPECT_EQ(trackEvents("05123"), QStringList({"登出"}));
    // Logout sets the large display mode even though this session never called activate.
    EXPECT_EQ(environment->workstation().displayModes().last(), QSize(1920, 1080));
}

TEST_P(MenuSessionTest, TheIdentityChangesOnlyWithAnIdAndARoleNumber)
{
    // The refused cases come first because the module keeps its identity from one case to the
    // next: each of them must still find user 05123 with role 2. The last one trims " 41001 " and
    // " 1 " and changes both fields. The user's name stays as it was throughout.
    const struct
    {
        const char *id;
        const char *role;
        MenuSession::Step step;
        const char *message;
        const char *userIdAfter;
        int roleAfter;
    } cases[] = {
        {"41001", "  ", MenuSession::Incomplete, "輸入參數不全!", "05123", 2},
        {"  ", "1", MenuSession::Incomplete, "輸入參數不全!", "05123", 2},
        {"41001", "學生", MenuSession::NotARole, "'學生' 不是有效的身分代碼!", "05123", 2},
        {" 41001 ", " 1 ", MenuSession::Changed, "", "41001", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        const MenuSession::Result result =
            MenuSession(context()).changeIdentity(c.id, QString::fromUtf8(c.role));
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        EXPECT_EQ(module->UserID, QString::fromLatin1(c.userIdAfter));
        EXPECT_EQ(module->UserRole, c.roleAfter);
        EXPECT_EQ(module->UserName, QStringLiteral("王小明"));
    }
}

XUMEXAM_ON_BOTH_BACKENDS(MenuSessionTest);

// The server expects another version of the client.
class OutdatedClientTest : public SessionFixture
{
protected:
    // The fixture starts the server with these arguments, so the server asks for 4.06 while the
    // client is at 4.05.
    QStringList serverArguments() const override { return {"--client-version", "4.06"}; }
};

TEST_P(OutdatedClientTest, TheFirstChoiceIsRefusedWithoutATrackRow)
{
    const MenuSession::Result result = MenuSession(context()).choose(QStringLiteral("考題編製"));
    EXPECT_EQ(result.step, MenuSession::Outdated);
    EXPECT_EQ(result.message,
              QStringLiteral("你使用的電腦測驗系統不是最新版，需更新程式後才能再使用!\n請試務人員協助處理!"));
    // The server's version is kept even when the choice is refused. The check comes before the
    // recording, so no track row is written.
    EXPECT_EQ(module->VerSion, QStringLiteral("4.06"));
    EXPECT_EQ(serverTexts("DSPExamTrack", "Select * from examtrack", "Event"), QStringList());
}

XUMEXAM_ON_BOTH_BACKENDS(OutdatedClientTest);

} // namespace
