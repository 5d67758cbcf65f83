#pragma once

#include "ClientFixture.h"
#include "ClientModuleUnit1.h"
#include "UseCaseContext.h"

#include <functional>
#include <memory>

namespace xumexam::test {

// The data module of the code under test, connected to the fixture's server. A row the server
// refuses fails the test.
class ModuleFixture : public ClientFixture
{
protected:
    void startModule(const QStringList &serverArguments, const QVariantMap &settings = {})
    {
        startClient(serverArguments, settings);
        if (IsSkipped() || HasFatalFailure())
            return;
        module = std::make_unique<TCM1>();
        ASSERT_TRUE(module->SQLConnection1->isConnected())
            << module->SQLConnection1->lastError().toStdString();
        ownUpdateError = module->showUpdateError;
        module->showUpdateError = [](ReconcileError &error) {
            ADD_FAILURE() << "the server refused a row: " << error.message.toStdString();
            return ReconcileAction::Cancel;
        };
        CM1 = module.get();
        // Until a test logs in as someone, the module's calls are an administrator's.
        openSession(QStringLiteral("9100001"), 5);
        CM1->UserIP = QStringLiteral("IP: 10.20.30.40");
        CM1->ScreenW = 1920;
        CM1->ScreenH = 1080;
    }

    void TearDown() override { CM1 = nullptr; }

    // For the tests of the data module itself, on statements of later forms: the module's
    // calls carry the test server's service key instead of a session.
    void serveAnyStatement()
    {
        module->SQLConnection1->setServiceKey(QString::fromLatin1(TestServer::ServiceKey));
    }

    // Logs the module in as userId with role through the login statement, as the login form
    // does, so its calls carry that user's session; the user row is added, or given that role
    // and the fixture's password, first. Sets UserID and UserRole as the login does.
    void signIn(const QString &userId, int role)
    {
        openSession(userId, role);
        module->UserID = userId;
        module->UserRole = role;
    }

    // The session of signIn, leaving the module's session fields as they are; on another
    // workstation's module when given.
    void openSession(const QString &userId, int role, TCM1 *workstation = nullptr)
    {
        const QString password = QStringLiteral("fixture-pw");
        const auto found = client->open(QStringLiteral("ExamUserProvider"),
                                        QStringLiteral("Select * from ExamUser where (Userid = :Q1)"),
                                        {{QStringLiteral("Q1"), userId}});
        ASSERT_TRUE(found.ok()) << found.error.message.toStdString();
        const QVariantMap values{{QStringLiteral("usertype"), QString::number(role)},
                                 {QStringLiteral("userpwd"), password}};
        QVariantMap inserted = values;
        inserted.insert(QStringLiteral("userid"), userId);
        const auto stored =
            client->apply(QStringLiteral("ExamUserProvider"),
                          {found.reply.rows.isEmpty()
                               ? WireTestClient::insert(inserted)
                               : WireTestClient::modify({{QStringLiteral("userid"), userId}}, values)});
        ASSERT_TRUE(stored.ok() && stored.reply.committed) << stored.error.message.toStdString();
        ClientDataSet user(QStringLiteral("signIn"), QStringLiteral("ExamUserProvider"));
        user.setConnection((workstation ? workstation : module.get())->SQLConnection1);
        user.setCommandText(QStringLiteral("Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2"));
        user.setParam(QStringLiteral("Q1"), userId);
        user.setParam(QStringLiteral("Q2"), password);
        ASSERT_TRUE(user.open()) << user.lastError().toStdString();
        ASSERT_EQ(user.recordCount(), 1);
    }

    // What the use cases under test work on: the module, the settings and the fake workstation.
    UseCaseContext context()
    {
        return UseCaseContext{*module, environment->settings(), environment->workstation()};
    }

    std::unique_ptr<TCM1> module;
    // What the module itself shows for a refused row, for tests that put it back.
    std::function<ReconcileAction(ReconcileError &)> ownUpdateError;
};

} // namespace xumexam::test
