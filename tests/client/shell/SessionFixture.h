#pragma once

#include "ClientModuleUnit1.h"
#include "dialogs/FormTestDialogs.h"
#include "ModuleFixture.h"
#include "statements/ShellStatements.h"
#include "TestClientEnvironment.h"
#include "TestRows.h"

#include <functional>
#include <QApplication>
#include <QFile>
#include <QTimer>

namespace xumexam::test {

// A small file at path for a test to find or miss later.
inline bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("doc") == 3;
}

// A user row of the test server; what a test does not set is an ordinary student's.
struct UserRow
{
    QString userid;
    QString storedPassword;
    QString usertype = QStringLiteral("1");
    QString status = QStringLiteral("1");
    QString depname = QStringLiteral("資訊工程學系");
    QString email = QStringLiteral("student@cl.edu.tw");
    QString sid = QStringLiteral("A12345");
    QString username = QStringLiteral("王小明");
};

// A logged-in teacher's session: the data module connected to a fresh server whose clock stands
// at 2024-02-01 09:00, a fake workstation, the help desk at extension 5566, the proctor password
// "proctor-77", and scripted boxes that fail the test on any box nobody expected.
class SessionFixture : public ModuleFixture
{
protected:
    void SetUp() override
    {
        QVariantMap settings = moreSettings();
        settings.insert("office/helpDeskExtension", "5566");
        startModule(serverArguments(), settings);
        if (IsSkipped() || HasFatalFailure())
            return;
        signIn(QStringLiteral("05123"), 2);
        CM1->UserName = QStringLiteral("王小明");
        CM1->UserPw = QStringLiteral("abcdefgh");
        dialogs = std::make_unique<FormTestDialogs>();
    }

    void TearDown() override
    {
        dialogs.reset();
        ModuleFixture::TearDown();
    }

    virtual QStringList serverArguments() const { return {}; }
    virtual QVariantMap moreSettings() const { return {}; }

    UseCaseContext context()
    {
        return UseCaseContext{*module, environment->settings(), environment->workstation()};
    }

    // Replaces a row of the same id, such as the one the fixture's login made.
    void addUser(const UserRow &user)
    {
        if (!serverTexts("ExamUserProvider", "Select * from ExamUser where userid = :Q1", "userid",
                         {{"Q1", user.userid}})
                 .isEmpty()) {
            const auto removed = client->apply(QStringLiteral("ExamUserProvider"),
                                               {WireTestClient::remove({{"userid", user.userid}})});
            ASSERT_TRUE(removed.ok() && removed.reply.committed);
        }
        insertRows("ExamUserProvider", {row({{"userid", user.userid},
                                             {"username", user.username},
                                             {"usertype", user.usertype},
                                             {"userpwd", user.storedPassword},
                                             {"email", user.email},
                                             {"sid", user.sid},
                                             {"status", user.status},
                                             {"depname", user.depname}})});
    }

    void addUser(const QString &userid, const QString &usertype, const QString &storedPassword)
    {
        UserRow user;
        user.userid = userid;
        user.usertype = usertype;
        user.storedPassword = storedPassword;
        addUser(user);
    }

    // An exam with its code; returns its id.
    int addExam(int examidkey)
    {
        insertRows(
            "XumexamidProvider",
            {row(
                {{"examyear", 112}, {"coursename", "計算機概論"}, {"Examidkey", examidkey}, {"isopen", 1}})});
        return serverColumn("XumexamidProvider", "Select * from XumExamid where Examidkey = :Q1", "examid",
                            {{"Q1", examidkey}})
            .value(0)
            .toInt();
    }

    QStringList trackEvents(const QString &userid)
    {
        return serverTexts("DSPExamTrack", "Select * from examtrack where userid = :Q1 order by id", "Event",
                           {{"Q1", userid}});
    }

    // Whether the login takes password (as the user table compares it) for userid: the server
    // keeps only its hash.
    bool takesPassword(const QString &userid, const QString &password)
    {
        WireTestClient workstation(server->port(), WireTestClient::Workstation);
        const auto login = workstation.open(
            QStringLiteral("ExamUserProvider"), QLatin1String(statements::ExamUserByIdAndPassword),
            {{QStringLiteral("Q1"), userid}, {QStringLiteral("Q2"), password}});
        EXPECT_TRUE(login.ok()) << login.error.message.toStdString();
        return login.reply.rows.size() == 1;
    }

    bool hasUser(const QString &userid)
    {
        return !serverTexts("ExamUserProvider", "Select * from ExamUser where userid = :Q1", "userid",
                            {{"Q1", userid}})
                    .isEmpty();
    }

    // Every row the server refuses from now on is counted and cancelled instead of failing the test.
    void countRefusedRows()
    {
        module->showUpdateError = [this](ReconcileError &) {
            ++refusedRows;
            return ReconcileAction::Cancel;
        };
    }

    // Runs action in the program's event loop: the code the program ended with, or NotEnded.
    static constexpr int NotEnded = -77;
    static int exitCodeOf(const std::function<void()> &action)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(NotEnded); });
        guard.start(5000);
        QTimer::singleShot(0, action);
        return QApplication::exec();
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    int refusedRows = 0;
};

} // namespace xumexam::test
