#pragma once

#include "ClientModuleUnit1.h"
#include "dialogs/ScriptedDialogs.h"
#include "ServerFixture.h"
#include "TestClientEnvironment.h"
#include "TestRows.h"

#include <functional>
#include <QApplication>
#include <QTimer>

namespace xumexam::test {

// A logged-in session: the data module connected to a fresh server whose clock stands at
// 2024-02-01 09:00, a fake workstation, and scripted boxes that fail the test on any box
// nobody expected.
class SessionFixture : public ServerFixture
{
protected:
    void SetUp() override
    {
        QStringList arguments{"--clock-start", "2024-02-01T09:00:00"};
        startServer(arguments + serverArguments());
        if (IsSkipped() || HasFatalFailure())
            return;
        environment = std::make_unique<TestClientEnvironment>(server->port());
        environment->workstation().setCurrentDateTime(QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
        module = std::make_unique<TCM1>();
        ASSERT_TRUE(module->SQLConnection1->isConnected())
            << module->SQLConnection1->lastError().toStdString();
        module->showUpdateError = [](ReconcileError &error) {
            ADD_FAILURE() << "the server refused a row: " << error.message.toStdString();
            return ReconcileAction::Cancel;
        };
        CM1 = module.get();
        CM1->UserIP = QStringLiteral("IP: 10.20.30.40");
        CM1->ScreenW = 1920;
        CM1->ScreenH = 1080;
        CM1->UserID = QStringLiteral("05123");
        CM1->UserName = QStringLiteral("王小明");
        CM1->UserPw = QStringLiteral("abcdefgh");
        CM1->UserRole = 2;
        dialogs = std::make_unique<ScriptedDialogs>(
            [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        // A form closing in a test is never the program's last window.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void TearDown() override
    {
        QApplication::setQuitOnLastWindowClosed(true);
        dialogs.reset();
        CM1 = nullptr;
    }

    virtual QStringList serverArguments() const { return {}; }

    void addUser(const QString &userid, const QString &usertype, const QString &storedPassword)
    {
        insertRows("ExamUserProvider", {row({{"userid", userid},
                                             {"username", "王小明"},
                                             {"usertype", usertype},
                                             {"userpwd", storedPassword},
                                             {"status", "1"}})});
    }

    // One column of what the server holds now, text trimmed.
    QStringList serverTexts(const char *provider, const char *command, const char *field,
                            const QVector<Param> &params = {})
    {
        QStringList values;
        for (const QVariant &v : serverColumn(provider, command, field, params))
            values << v.toString().trimmed();
        return values;
    }

    QStringList trackEvents(const QString &userid)
    {
        return serverTexts("DSPExamTrack", "Select * from examtrack where userid = :Q1 order by id", "Event",
                           {{"Q1", userid}});
    }

    QString storedPassword(const QString &userid)
    {
        return serverTexts("ExamUserProvider", "Select * from ExamUser where userid = :Q1", "userpwd",
                           {{"Q1", userid}})
            .value(0);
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

    std::unique_ptr<TestClientEnvironment> environment;
    std::unique_ptr<TCM1> module;
    std::unique_ptr<ScriptedDialogs> dialogs;
};

} // namespace xumexam::test
