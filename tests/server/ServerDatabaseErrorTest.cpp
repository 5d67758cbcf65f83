/*
 * Starts the server program with PostgreSQL databases it cannot open and compares its complete
 * output with the expected sentence. Each case goes through expectOneSentence, which wants exit
 * code 1 and one line. The first test needs no PostgreSQL server, while the second needs the one
 * named in XUMEXAM_TEST_PG.
 */
#include "DatabaseConfig.h"
#include "LoopbackSocket.h"
#include "TestServer.h"

#include <gtest/gtest.h>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// The message is given without the program name and the line end, which expectOneSentence adds.
struct Case
{
    const char *what;
    QStringList arguments;
    QString message;
};

// Each case fails with exactly one line naming the database and the reason.
void expectOneSentence(const Case &c)
{
    TestServer program(Backend::Sqlite);
    QString output;
    EXPECT_EQ(program.runProgram(c.arguments, &output), 1) << c.what;
    EXPECT_EQ(output, QStringLiteral("xumexam-server: %1\n").arg(c.message)) << c.what;
}

TEST(ServerDatabaseErrorTest, AnUnreachablePostgresServerIsNamedWithTheReason)
{
    // Supplies a port on which nothing answers. The object stays alive until the cases have run.
    const LoopbackSocket unused(false);
    const QString refused = QStringLiteral("postgresql://xumexam@127.0.0.1:%1/xumexam").arg(unused.port());
    // The first case serves and the second runs init, so both ways into the program are covered.
    // Names under .invalid are reserved and do not resolve, and 5432 appears because the address
    // gives no port.
    const Case cases[] = {
        {"nothing listens (serving)",
         {"--database", refused},
         QStringLiteral("cannot connect to the PostgreSQL database xumexam at 127.0.0.1:%1 as xumexam: the "
                        "connection was refused (is PostgreSQL running and listening on that port?)")
             .arg(unused.port())},
        {"unknown host",
         {"--database", "postgresql://xumexam@no-such-host.invalid/xumexam", "init"},
         QStringLiteral("cannot connect to the PostgreSQL database xumexam at no-such-host.invalid:5432 as "
                        "xumexam: the host name is unknown")},
    };
    for (const Case &c : cases)
        expectOneSentence(c);
}

TEST(ServerDatabaseErrorTest, PostgresRefusalsAreNamedWithoutTheDriversText)
{
    if (!TestServer::postgresAvailable()) {
        // A skip is easily overlooked, so in CI the missing setting counts as a failure.
        if (!qEnvironmentVariableIsEmpty("CI"))
            FAIL() << "XUMEXAM_TEST_PG is not set: the PostgreSQL tests must run in CI";
        GTEST_SKIP() << "XUMEXAM_TEST_PG is not set";
    }
    // A role of its own, so that demanding a password does not affect the user the other tests
    // connect as.
    const QString role = QStringLiteral("xumexam_password_check");
    QString error;
    ASSERT_TRUE(TestServer::requirePassword(role, QStringLiteral("right-one"), &error))
        << error.toStdString();
    // The location is taken apart because the expected messages name its host, port, database and
    // user.
    DatabaseConfig cluster;
    ASSERT_TRUE(DatabaseConfig::parse(qEnvironmentVariable("XUMEXAM_TEST_PG"), &cluster, &error));
    const QString at = QStringLiteral("%1:%2").arg(cluster.host).arg(cluster.port);
    // The credentials are a user name alone or a name and password joined by a colon. The expected
    // messages name the user but not the password.
    auto location = [&](const QString &credentials, const QString &database) {
        return QStringLiteral("postgresql://%1@%2/%3").arg(credentials, at, database);
    };
    // The first two cases use a database that exists, so the password is what fails. The third
    // connects as the cluster's own user, so the database name is what fails.
    const Case cases[] = {
        {"wrong password",
         {"--database", location(role + ":wrong-one", cluster.name), "init"},
         QStringLiteral(
             "cannot connect to the PostgreSQL database %1 at %2 as %3: the server refused the password")
             .arg(cluster.name, at, role)},
        {"no password",
         {"--database", location(role, cluster.name), "init"},
         QStringLiteral("cannot connect to the PostgreSQL database %1 at %2 as %3: the server asks for a "
                        "password and none was given")
             .arg(cluster.name, at, role)},
        {"no such database",
         {"--database", location(cluster.user, "xumexam_no_such_database"), "init"},
         QStringLiteral("cannot connect to the PostgreSQL database xumexam_no_such_database at %1 as %2: the "
                        "database does not exist")
             .arg(at, cluster.user)},
    };
    for (const Case &c : cases)
        expectOneSentence(c);
}

} // namespace
