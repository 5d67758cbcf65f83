#include "Database.h"
#include "ServerFixture.h"
#include "ServersDatabase.h"
#include "TestRows.h"

#include <QDir>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class DatabaseTest : public ServerFixture
{
protected:
    std::unique_ptr<Database> serversDatabase() { return test::serversDatabase(*server); }
};

TEST_P(DatabaseTest, AStatementIsPreparedOnceAndNeverLentTwiceAtOnce)
{
    insertRows("ExamDeptProvider", {row({{"dept", "醫學系"}}), row({{"dept", "藥學系"}})});
    const auto database = serversDatabase();
    QString problem;
    ASSERT_TRUE(database->openForThisThread(&problem)) << problem.toStdString();
    QSqlDatabase db;
    ASSERT_TRUE(database->readConnection(&db, &problem)) << problem.toStdString();
    const QString sql = QStringLiteral("SELECT \"dept\" FROM \"examdept\" WHERE \"id\" >= ? ORDER BY \"id\"");

    PreparedQuery outer = Database::prepare(db, sql, &problem);
    ASSERT_TRUE(outer.isValid()) << problem.toStdString();
    const QSqlQuery *kept = &*outer;
    ASSERT_TRUE(outer.exec({2}, &problem)) << problem.toStdString();
    ASSERT_TRUE(outer->next());
    EXPECT_EQ(outer->value(0).toString(), QStringLiteral("藥學系"));
    {
        // The same text while the first is still lent out: a statement of its own, whose binding
        // leaves the first's alone. (PostgreSQL's driver reads one result at a time per connection,
        // so the first is read before the second runs.)
        PreparedQuery inner = Database::prepare(db, sql, &problem);
        ASSERT_TRUE(inner.isValid()) << problem.toStdString();
        EXPECT_NE(&*inner, kept);
        ASSERT_TRUE(inner.exec({1}, &problem)) << problem.toStdString();
        ASSERT_TRUE(inner->next());
        EXPECT_EQ(inner->value(0).toString(), QStringLiteral("醫學系"));
    }
    EXPECT_EQ(outer->boundValue(0).toInt(), 2);
    outer = PreparedQuery();

    // Once given back, the next use of the text gets the prepared statement again.
    PreparedQuery again = Database::prepare(db, sql, &problem);
    EXPECT_EQ(&*again, kept);
    ASSERT_TRUE(again.exec({2}, &problem)) << problem.toStdString();
    ASSERT_TRUE(again->next());
    EXPECT_EQ(again->value(0).toString(), QStringLiteral("藥學系"));
}

TEST(DatabaseOpeningTest, OpeningAheadNamesADatabaseThatCannotBeUsed)
{
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("missing/xumexam.db"));
    DatabaseConfig config;
    QString problem;
    ASSERT_TRUE(DatabaseConfig::parse(QStringLiteral("sqlite:") + path, &config, &problem));
    Database database(config);
    EXPECT_FALSE(database.openForThisThread(&problem));
    EXPECT_TRUE(problem.startsWith(QStringLiteral("cannot open the SQLite database %1: ").arg(path)))
        << problem.toStdString();
}

XUMEXAM_ON_BOTH_BACKENDS(DatabaseTest);

} // namespace
