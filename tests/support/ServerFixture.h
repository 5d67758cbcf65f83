#pragma once

#include "TestServer.h"
#include "WireTestClient.h"

#include <gtest/gtest.h>

namespace xumexam {
// Readable test names in ctest: "... /SQLite" instead of the enum's bytes.
inline void PrintTo(Backend backend, std::ostream *os)
{
    *os << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}
} // namespace xumexam

namespace xumexam::test {

// One fresh server per test, on the backend the test is instantiated with.
class ServerFixture : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override { startServer({}); }

    void startServer(const QStringList &arguments)
    {
        if (GetParam() == Backend::Postgres && !TestServer::postgresAvailable()) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                FAIL() << "XUMEXAM_TEST_PG is not set: the PostgreSQL tests must run in CI";
            GTEST_SKIP() << "XUMEXAM_TEST_PG is not set";
        }
        server = std::make_unique<TestServer>(GetParam());
        QString error;
        ASSERT_TRUE(server->start(arguments, &error)) << error.toStdString();
        client = std::make_unique<WireTestClient>(server->port());
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WireTestClient> client;
};

inline std::string backendName(const ::testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

#define XUMEXAM_ON_BOTH_BACKENDS(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(Backend::Sqlite, Backend::Postgres),         \
                             ::xumexam::test::backendName)

} // namespace xumexam::test
