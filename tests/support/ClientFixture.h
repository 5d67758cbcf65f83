#pragma once

#include "ServerFixture.h"
#include "TestClientEnvironment.h"

#include <memory>
#include <QDateTime>

namespace xumexam::test {

// A fresh server whose clock stands at 2024-02-01 09:00, and around the client under test the
// settings that name it and a fake workstation whose clock shows the same.
class ClientFixture : public ServerFixture
{
protected:
    void SetUp() override { startClient({}); }

    void startClient(const QStringList &serverArguments, const QVariantMap &settings = {})
    {
        startServer(QStringList{"--clock-start", "2024-02-01T09:00:00"} + serverArguments);
        if (IsSkipped() || HasFatalFailure())
            return;
        environment = std::make_unique<TestClientEnvironment>(server->port(), settings);
        environment->workstation().setCurrentDateTime(QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
    }

    std::unique_ptr<TestClientEnvironment> environment;
};

} // namespace xumexam::test
