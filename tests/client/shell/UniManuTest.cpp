/*
 * Tests the menu TFManu at three levels: the entries each role is offered, checked without a
 * server; what a choice opens, records and returns, checked in a teacher's session; and the whole
 * way from the login form through the menu and back. Modal forms are caught by a ModalInterceptor,
 * which notes their class names and ends them, so that the handler which opened them runs on to
 * its end. Choices that end the program are run through exitCodeOf(), which supplies the event
 * loop they quit. The examtrack rows on the server show which choices were recorded.
 */
#include "UniManu.h"
#include "AccessibleNameCheck.h"
#include "dialogs/ModalInterceptor.h"
#include "PasswordSubstitution.h"
#include "RadioGroup.h"
#include "ScreenFitCheck.h"
#include "SessionFixture.h"
#include "text/TextFile.h"
#include "UniCheckExam.h"
#include "UniEnter.h"
#include "UniFExam.h"
#include "UniPw.h"

#include <QLineEdit>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The menu without a server: what each role is offered.
class MenuOfferTest : public ::testing::Test
{
protected:
    // The menu reaches its data through the global CM1, so it has to point at this fixture's
    // module before a TFManu is built, and is cleared before the module is destroyed.
    void SetUp() override { CM1 = &module; }
    void TearDown() override { CM1 = nullptr; }

    TestClientEnvironment environment;
    TCM1 module;
};

// The selected entry is the role's own first choice, not the top of the list: role 2 starts on its
// second entry and role 3 on its third. Roles 0 and 6 lie outside the known range and get an empty
// menu with nothing selected.
TEST_F(MenuOfferTest, EachRoleSeesItsEntriesWithItsFirstChoiceSelected)
{
    const struct
    {
        int role;
        QStringList entries;
        QString selected;
        bool identityChange;
    } cases[] = {
        {1, {"電腦測驗", "國考練習", "成績查詢", "考題核對", "密碼修改", "登出"}, "電腦測驗", false},
        {2,
         {"電腦測驗", "考題編製", "考題核對", "考題分析", "試卷設定", "密碼修改", "登出"},
         "考題編製",
         false},
        {3, {"國考練習", "密碼修改", "國考輸題", "登出"}, "國考輸題", false},
        {4, {"試卷設定", "考場監看", "密碼修改", "登出"}, "試卷設定", false},
        {5,
         {"電腦測驗", "國考練習", "成績查詢", "密碼修改", "國考輸題", "考題編製", "考題核對", "考題分析",
          "試卷設定", "登出"},
         "考題編製",
         true},
        {0, {}, "", false},
        {6, {}, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        // Set before the menu is constructed, because the entries are checked straight after
        // construction. Each case therefore builds a new TFManu.
        module.UserRole = c.role;
        TFManu menu;
        EXPECT_EQ(menu.RadioGroup1->items(), c.entries);
        EXPECT_EQ(menu.RadioGroup1->selectedItem(), c.selected);
        // isHidden() tells whether the button itself was hidden. isVisible() would be false for
        // every role here, since the menu has not been shown yet.
        EXPECT_EQ(!menu.BitBtn2->isHidden(), c.identityChange);
        EXPECT_EQ(menu.RadioGroup1->toolTip(), QStringLiteral("Menu"));
        // Clears any maximized or full-screen state, so that the check below measures the menu's
        // own size and not that of the screen.
        menu.setWindowState(Qt::WindowNoState);
        menu.show();
        expectFitsScreen(menu, ScreenSize::Menu, "the role's menu");
    }
}

TEST_F(MenuOfferTest, StudentsGetTheEnglishNameOfTheEntryTheyClick)
{
    const QStringList hints = {"Computer Test Program", "License Test Practice", "Tested Score Query",
                               "Test Answer Check",     "Change My Password",    "Quit"};
    module.UserRole = 1;
    TFManu student;
    // The hints stand in the order of a student's entries, so index 1, 國考練習, must give "License
    // Test Practice". A teacher's entry at index 3 keeps the plain "Menu".
    for (int i = 0; i < hints.size(); ++i) {
        student.RadioGroup1->setItemIndex(i);
        student.RadioGroup1Click();
        EXPECT_EQ(student.RadioGroup1->toolTip(), hints[i]);
    }
    module.UserRole = 2;
    TFManu teacher;
    teacher.RadioGroup1->setItemIndex(3);
    teacher.RadioGroup1Click();
    EXPECT_EQ(teacher.RadioGroup1->toolTip(), QStringLiteral("Menu"));
}

TEST_F(MenuOfferTest, ActivationSetsDisplayCaptionAndOpensOnlyWebLinks)
{
    module.UserID = QStringLiteral("05123");
    module.UserName = QStringLiteral("王小明");
    const QString examtech = environment.settings().workingFolder().filePath(QStringLiteral("Examtech.txt"));
    const QString localFile = environment.settings().workingFolder().filePath(QStringLiteral("notes.txt"));
    // The file really exists, so a local path that is not opened was refused for what it is and
    // not because nothing was there.
    ASSERT_TRUE(touch(localFile));
    const struct
    {
        QString target;
        bool opened;
    } cases[] = {
        {"https://exam.cl.edu.tw/help", true}, {"http://exam.cl.edu.tw/", true},
        {"file:///etc/passwd", false},         {localFile, false},
        {"javascript:alert(1)", false},        {"ftp://exam.cl.edu.tw/", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // The first line of the file becomes the caption of Label2 and the second its link. The
        // angle brackets in the caption must come out escaped, or the label would read them as
        // markup.
        ASSERT_TRUE(TextFile::writeUtf8(examtech, QStringLiteral("考試<技術>說明\r\n") + c.target + "\r\n"));
        TFManu menu;
        // The workstation goes on collecting URLs through all cases, so each case counts only what
        // its own click added. The link text is the same for refused targets; the refusal shows at
        // the click.
        const int openedBefore = environment.workstation().openedUrls().size();
        menu.FormActivate();
        EXPECT_EQ(menu.windowTitle(), QStringLiteral("系統功能選單 |  使用者: 王小明  | 學/職號: 05123"));
        EXPECT_EQ(environment.workstation().displayModes().last(), QSize(1024, 768));
        EXPECT_EQ(menu.Label2->text(),
                  QStringLiteral("<a href=\"%1\">考試&lt;技術&gt;說明</a>").arg(c.target));
        menu.Label2Click();
        EXPECT_EQ(environment.workstation().openedUrls().size() - openedBefore, c.opened ? 1 : 0);
    }
    ASSERT_TRUE(QFile::remove(examtech));
    TFManu withoutFile;
    withoutFile.FormActivate();
    EXPECT_TRUE(withoutFile.Label2->text().isEmpty());
}

// A teacher's menu on a real server; forms the menu opens are recorded and closed.
class MenuTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        menu = std::make_unique<TFManu>();
        menu->show();
        // The activation of a window shown comes with the events after it.
        QCoreApplication::processEvents();
    }

    // The menu is destroyed before the base class ends the session it works on.
    void TearDown() override
    {
        menu.reset();
        SessionFixture::TearDown();
    }

    // Only selects the entry; the test clicks BitBtn1 itself. An entry the role is not offered
    // gives index -1 and fails here, but the assertion leaves just this helper, and the calling
    // test runs on.
    void choose(const QString &entry)
    {
        const int index = int(menu->RadioGroup1->items().indexOf(entry));
        ASSERT_GE(index, 0) << entry.toStdString();
        menu->RadioGroup1->setItemIndex(index);
    }

    std::unique_ptr<TFManu> menu;
    QStringList openedForms;
    ModalInterceptor interceptor{[this](QDialog &form) { openedForms << form.metaObject()->className(); }};
};

// Opening a form leaves the menu in place, so one menu serves four choices in a row, and
// openedForms grows by one name for each. The first click needs no choose(), as 考題編製 is already
// selected for a teacher.
TEST_P(MenuTest, EachChoiceIsRecordedAndOpensTheFormBuiltForIt)
{
    EXPECT_EQ(unnamedControls(*menu), QStringList());
    EXPECT_EQ(menu->RadioGroup1->selectedItem(), QStringLiteral("考題編製"));
    menu->BitBtn1Click();
    EXPECT_EQ(trackEvents("05123"), QStringList({"考題編製"}));
    EXPECT_EQ(openedForms, QStringList({"TFCreateExam"}));

    choose("密碼修改");
    menu->BitBtn1Click();
    EXPECT_EQ(openedForms, QStringList({"TFCreateExam", "TFPw"}));
    EXPECT_EQ(trackEvents("05123"), QStringList({"考題編製", "密碼修改"}));

    choose("試卷設定");
    menu->BitBtn1Click();
    EXPECT_EQ(openedForms, QStringList({"TFCreateExam", "TFPw", "TFManage"}));
    EXPECT_TRUE(menu->isVisible()) << "the menu waits for the next choice";

    choose("考題分析");
    menu->BitBtn1Click();
    EXPECT_EQ(openedForms.last(), QStringLiteral("TFAnalysis"));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(" / ").toStdString();
}

TEST_P(MenuTest, BankUsersAndAdministratorsOpenTheBankInput)
{
    for (const int role : {3, 5}) {
        signIn(module->UserID, role);
        // A menu built for the former role would not offer 國考輸題, so each role gets a new one after
        // its login.
        menu = std::make_unique<TFManu>();
        choose("國考輸題");
        menu->BitBtn1Click();
        EXPECT_EQ(openedForms.last(), QStringLiteral("TFAdditem")) << role;
    }
    EXPECT_EQ(trackEvents("05123"), QStringList({"國考輸題", "國考輸題"}));
}

// Going back to the login form ends the menu with Rejected, not LoggedOut, and leaves the program
// running, but it still records 登出 and restores the display.
TEST_P(MenuTest, BackToLoginRecordsTheLogoutAndRestoresTheDisplay)
{
    menu->Label1Click();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->result(), QDialog::Rejected);
    EXPECT_EQ(trackEvents("05123"), QStringList({"登出"}));
    EXPECT_EQ(environment->workstation().displayModes().last(), QSize(1920, 1080));
}

TEST_P(MenuTest, LogoutClosesTheMenuAsLoggedOutAndEndsTheProgram)
{
    const QDir here(environment->folder());
    ASSERT_TRUE(touch(here.filePath("05123Exam.doc")));
    choose("登出");
    // The click has to run inside an event loop, because a request to exit has no effect before
    // one is running. If the program did not end, the guard timer would give -77 after five
    // seconds instead of 0.
    EXPECT_EQ(exitCodeOf([this] { menu->BitBtn1Click(); }), 0);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->result(), TFManu::LoggedOut);
    EXPECT_FALSE(here.exists("05123Exam.doc"));
    // The choice and the closing menu each record the logout.
    EXPECT_EQ(trackEvents("05123"), QStringList({"登出", "登出"}));
    EXPECT_EQ(environment->workstation().displayModes().last(), QSize(1920, 1080));
}

TEST_P(MenuTest, AHandedInPaperEndsTheProgramOrGoesOnToItsChecking)
{
    int sessionResult = 0;
    int checkingResult = QDialog::Rejected;
    // Takes over from the fixture's interceptor while it lives, so it records the names itself. It
    // ends TFCheckExam with checkingResult and any other form with sessionResult; both are
    // captured by reference, so the assignments further down change what later clicks get back.
    ModalInterceptor handIn([&](QDialog &form) {
        openedForms << form.metaObject()->className();
        form.done(qobject_cast<TFCheckExam *>(&form) ? checkingResult : sessionResult);
    });
    // With this result the menu goes on by itself: one click opens TFConsent and then TFCheckExam,
    // moves the selection to 考題核對 and records both entries. The checking ends with Rejected at
    // this point, which leaves the menu open.
    sessionResult = TFQuestion::ToChecking;
    choose("電腦測驗");
    menu->BitBtn1Click();
    EXPECT_EQ(openedForms, QStringList({"TFConsent", "TFCheckExam"}));
    EXPECT_EQ(menu->RadioGroup1->selectedItem(), QStringLiteral("考題核對"));
    EXPECT_EQ(trackEvents("05123"), QStringList({"電腦測驗", "考題核對"}));
    EXPECT_TRUE(menu->isVisible());

    // The review's time running out ends the program.
    checkingResult = TFCheckExam::EndProgram;
    choose("考題核對");
    EXPECT_EQ(exitCodeOf([this] { menu->BitBtn1Click(); }), 0);
    EXPECT_EQ(menu->result(), TFManu::LoggedOut);

    // The logout ended the session; the program would have ended with it.
    signIn(module->UserID, module->UserRole);
    sessionResult = TFQuestion::EndProgram;
    choose("電腦測驗");
    EXPECT_EQ(exitCodeOf([this] { menu->BitBtn1Click(); }), 0);
    EXPECT_EQ(menu->result(), TFManu::LoggedOut);
}

TEST_P(MenuTest, AnAdministratorActingAsAStudentKeepsTheIdentityChange)
{
    signIn(module->UserID, 5);
    menu = std::make_unique<TFManu>();
    // The blank id is not accepted and the question comes again, which is why the same prompt is
    // expected twice in the texts below. The next answer is used without its surrounding spaces,
    // and "1" makes the user a student.
    dialogs->answerText("   ");
    dialogs->answerText(" 41001 ");
    dialogs->answerText("1");
    menu->BitBtn2Click();

    EXPECT_EQ(module->UserID, QStringLiteral("41001"));
    EXPECT_EQ(module->UserRole, 1);
    EXPECT_EQ(menu->RadioGroup1->items(),
              QStringList({"電腦測驗", "國考練習", "成績查詢", "考題核對", "密碼修改", "登出"}));
    EXPECT_EQ(menu->RadioGroup1->selectedItem(), QStringLiteral("電腦測驗"));
    // A student's menu normally hides this button. It stays here so that the administrator, now in
    // role 1, can change identity again, as the loop below does.
    EXPECT_FALSE(menu->BitBtn2->isHidden());
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("系統功能選單 |  使用者: 王小明  | 學/職號: 41001"));
    EXPECT_EQ(dialogs->texts(), QStringList({"請輸入欲更改之職號/學號", "請輸入欲更改之職號/學號",
                                             "請輸入欲更改之身分如: 1:學 2:教 3:國  4:職"}));

    // An empty role ends the change without a word; an unusable one says why.
    for (const QStringList &answers : {QStringList{"41002", ""}, QStringList{"41002", "學生"}}) {
        for (const QString &answer : answers)
            dialogs->answerText(answer);
        menu->BitBtn2Click();
        EXPECT_EQ(module->UserID, QStringLiteral("41001"));
    }
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("'學生' 不是有效的身分代碼!"));
}

XUMEXAM_ON_BOTH_BACKENDS(MenuTest);

// The server expects another version of the client.
class OutdatedMenuTest : public MenuTest
{
protected:
    QStringList serverArguments() const override { return {"--client-version", "4.06"}; }
};

// The version is checked before the choice is carried out: no form opens, the user gets a single
// message, the display is restored and the program ends with code 0.
TEST_P(OutdatedMenuTest, TheFirstChoiceEndsTheProgram)
{
    EXPECT_EQ(exitCodeOf([this] { menu->BitBtn1Click(); }), 0);
    EXPECT_EQ(dialogs->texts(),
              QStringList({"你使用的電腦測驗系統不是最新版，需更新程式後才能再使用!\n請試務人員協助處理!"}));
    EXPECT_EQ(environment->workstation().displayModes().last(), QSize(1920, 1080));
    EXPECT_TRUE(openedForms.isEmpty());
}

XUMEXAM_ON_BOTH_BACKENDS(OutdatedMenuTest);

// From the login form into the menu, a password change, and back: one menu all the way.
class MenuPasswordChangeTest : public SessionFixture
{
};

TEST_P(MenuPasswordChangeTest, AfterAChangeFromTheMenuTheUserIsBackInThatOneMenu)
{
    // Replaces the row that the fixture's own login made, so that 05123 has a known password. It
    // is stored digit-substituted, while the form is given the plain one.
    addUser("05123", "2", PasswordSubstitution::substituteDigits("oldpass99"));
    TFEnter login;
    FEnter = &login;
    login.show();
    QStringList opened;
    QString captionAfterChange;
    // This lambda runs nested: the login opens the menu, and the click in the menu branch opens
    // the password form, which enters the lambda again before that click returns. The menu branch
    // then goes on, reads the caption and leaves through Label1. Hence opened holds TFManu once,
    // followed by TFPw.
    ModalInterceptor interceptor([&](QDialog &shown) {
        opened << shown.metaObject()->className();
        if (auto *change = qobject_cast<TFPw *>(&shown)) {
            change->MaskEdit1->setText("oldpass99");
            change->MaskEdit2->setText("newpass77");
            change->MaskEdit3->setText("newpass77");
            change->BitBtn1Click();
            EXPECT_FALSE(change->isVisible());
        } else if (auto *menu = qobject_cast<TFManu *>(&shown)) {
            const int index = int(menu->RadioGroup1->items().indexOf(QStringLiteral("密碼修改")));
            menu->RadioGroup1->setItemIndex(index);
            menu->BitBtn1Click();
            EXPECT_TRUE(menu->isVisible());
            captionAfterChange = menu->windowTitle();
            menu->Label1Click();
        }
    });
    login.Edit1->setText("05123");
    login.MEdit1->setText("oldpass99");
    login.BitBtn1Click();

    EXPECT_EQ(opened, QStringList({"TFManu", "TFPw"}));
    EXPECT_EQ(captionAfterChange, QStringLiteral("系統功能選單 |  使用者: 王小明  | 學/職號: 05123"));
    EXPECT_TRUE(login.isVisible()) << "回登入頁 leads back to the login form";
    EXPECT_TRUE(takesPassword("05123", PasswordSubstitution::substituteDigits("newpass77")));
    // The second login entry stands between the password change and the logout: the user is logged
    // in again with the new password, without another menu being opened.
    EXPECT_EQ(trackEvents("05123"),
              QStringList({"Login: IP: 10.20.30.40", "密碼修改", "Login: IP: 10.20.30.40", "登出"}));
    EXPECT_EQ(dialogs->texts(), QStringList({"密碼更新成功!"}));
    // login is a local object, so the global must not keep its address. The checks above are
    // EXPECTs, which let the test run on to this line even when one fails.
    FEnter = nullptr;
}

XUMEXAM_ON_BOTH_BACKENDS(MenuPasswordChangeTest);

} // namespace
