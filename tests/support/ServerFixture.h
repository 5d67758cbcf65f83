/*
 * Starts a test server on the backend that is the test's parameter, creates a wire client for its
 * port and offers helpers that write and read rows through that client. SetUp calls startServer,
 * and a derived fixture can override it to pass its own arguments. The helpers use the client that
 * startServer creates last, so they need it to have succeeded.
 */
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

    // The skip, failure and assertion macros return from this method only, so an override that
    // goes on afterwards has to test IsSkipped() || HasFatalFailure() first.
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

    // Seeds rows through the wire; the test fails when the server refuses one.
    void insertRows(const char *provider, const QVector<QVariantMap> &rows)
    {
        QVector<Change> changes;
        for (const QVariantMap &r : rows)
            changes << WireTestClient::insert(r);
        const auto answer = client->apply(QString::fromLatin1(provider), changes);
        ASSERT_TRUE(answer.ok()) << answer.error.message.toStdString();
        // An answer that is ok can still be uncommitted, so this is checked apart; the first row
        // error, if there is one, goes into the message.
        ASSERT_TRUE(answer.reply.committed)
            << (answer.reply.errors.isEmpty() ? std::string()
                                              : answer.reply.errors.first().message.toStdString());
    }

    // One column of what the server holds now.
    QVariantList serverColumn(const char *provider, const QString &command, const char *field,
                              const QVector<Param> &params = {})
    {
        const auto answer = client->open(QString::fromLatin1(provider), command, params);
        // EXPECT rather than ASSERT, since the ASSERT macros work only in functions returning
        // void; after a failure the method therefore runs on to its return.
        EXPECT_TRUE(answer.ok()) << answer.error.message.toStdString();
        int index = -1;
        for (int i = 0; i < answer.reply.fields.size(); ++i) {
            if (answer.reply.fields[i].name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                index = i;
        }
        EXPECT_GE(index, 0) << field;
        QVariantList values;
        for (const auto &r : answer.reply.rows)
            values << r.value(index);
        return values;
    }

    // The same as text, blanks around trimmed.
    QStringList serverTexts(const char *provider, const QString &command, const char *field,
                            const QVector<Param> &params = {})
    {
        QStringList texts;
        for (const QVariant &v : serverColumn(provider, command, field, params))
            texts << v.toString().trimmed();
        return texts;
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    std::unique_ptr<TestServer> server;
    std::unique_ptr<WireTestClient> client;
};

// googletest takes only letters, digits and underscores in these names, and they must differ
// within a suite.
inline std::string backendName(const ::testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

// Backend is looked up where the macro is used, so that name must be visible there.
#define XUMEXAM_ON_BOTH_BACKENDS(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(Backend::Sqlite, Backend::Postgres),         \
                             ::xumexam::test::backendName)

} // namespace xumexam::test
