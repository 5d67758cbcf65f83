/*
 * Runs the init command and checks both what it prints and what it leaves in the tables. The first
 * test gives it a fresh server twice, so the second run has nothing to create. The second test
 * commits a row through the wire client, removes a column over a direct database connection, and
 * then expects init to put the column back around that row. Each run must exit with 0, whether or
 * not it changed anything.
 */
#include "Database.h"
#include "ServerFixture.h"
#include "TestRows.h"

#include <QSqlQuery>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ServerInitTest : public ServerFixture
{
};

TEST_P(ServerInitTest, CreatesTheSchemaOnceAndSaysSoTheSecondTime)
{
    TestServer fresh(GetParam());
    QString output;
    ASSERT_EQ(fresh.runCommand({"init"}, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("created table ExamUser")) &&
                output.contains(QLatin1String("ready")))
        << output.toStdString();
    ASSERT_EQ(fresh.runCommand({"init"}, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("up to date")) && !output.contains(QLatin1String("created")))
        << output.toStdString();
}

TEST_P(ServerInitTest, UpgradesAnOlderSchemaWithoutLosingRows)
{
    auto seeded =
        client->apply(QStringLiteral("ExamUserProvider"),
                      {WireTestClient::insert(row({{"userid", "4200001"}, {"username", "王小明"}}))});
    ASSERT_TRUE(seeded.ok() && seeded.reply.committed);

    // What an older server left: the table without a column added since.
    DatabaseConfig config;
    QString error;
    ASSERT_TRUE(DatabaseConfig::parse(server->databaseLocation(), &config, &error)) << error.toStdString();
    Database database(config);
    QSqlDatabase db;
    ASSERT_TRUE(database.connection(&db, &error)) << error.toStdString();
    // The row is already committed here, so init has to alter a populated table in place.
    ASSERT_TRUE(Database::run(db, QStringLiteral("ALTER TABLE \"examuser\" DROP COLUMN \"depname\""), &error))
        << error.toStdString();

    QString output;
    ASSERT_EQ(server->runCommand({"init"}, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("added column ExamUser.depname"))) << output.toStdString();
    QSqlQuery kept(db);
    ASSERT_TRUE(kept.exec(QStringLiteral("SELECT \"username\", \"depname\" FROM \"examuser\"")));
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.value(0).toString(), QStringLiteral("王小明"));
    // A column added to existing rows has no value for them, so NULL is expected and not an empty
    // string.
    EXPECT_TRUE(kept.value(1).isNull());
    EXPECT_FALSE(kept.next());
}

XUMEXAM_ON_BOTH_BACKENDS(ServerInitTest);

} // namespace
