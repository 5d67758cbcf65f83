#pragma once

#include "ClientModuleUnit1.h"
#include "dialogs/ScriptedDialogs.h"
#include "ModuleFixture.h"
#include "TestClientEnvironment.h"
#include "TestRows.h"

#include <functional>
#include <QApplication>
#include <QTimer>

namespace xumexam::test {

// A logged-in session: the data module connected to a fresh server whose clock stands at
// 2024-02-01 09:00, a fake workstation, and scripted boxes that fail the test on any box
// nobody expected.
class SessionFixture : public ModuleFixture
{
protected:
    void SetUp() override
    {
        startModule(serverArguments());
        if (IsSkipped() || HasFatalFailure())
            return;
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
        ModuleFixture::TearDown();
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

    std::unique_ptr<ScriptedDialogs> dialogs;
};

} // namespace xumexam::test
