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
        CM1->UserIP = QStringLiteral("IP: 10.20.30.40");
        CM1->ScreenW = 1920;
        CM1->ScreenH = 1080;
    }

    void TearDown() override { CM1 = nullptr; }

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
