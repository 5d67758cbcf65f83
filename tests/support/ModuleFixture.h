#pragma once

#include "ClientModuleUnit1.h"
#include "ServerFixture.h"
#include "TestClientEnvironment.h"

#include <QDateTime>

namespace xumexam::test {

// The data module of the forms under test, connected to a fresh server whose clock stands at
// 2024-02-01 09:00; the workstation's clock shows the same. A row the server refuses fails the test.
class ModuleFixture : public ServerFixture
{
protected:
    void startModule(const QStringList &serverArguments, const QVariantMap &settings = {})
    {
        startServer(QStringList{"--clock-start", "2024-02-01T09:00:00"} + serverArguments);
        if (IsSkipped() || HasFatalFailure())
            return;
        environment = std::make_unique<TestClientEnvironment>(server->port(), settings);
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
    }

    void TearDown() override { CM1 = nullptr; }

    std::unique_ptr<TestClientEnvironment> environment;
    std::unique_ptr<TCM1> module;
};

} // namespace xumexam::test
