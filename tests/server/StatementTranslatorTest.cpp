/*
 * Checks how SQL in the clients' dialect is turned into SQL for SQLite or Postgres, first as text
 * and then by running it. The table-driven tests send each row through translate, which finds the
 * table in the catalogue and picks the query or the command entry point. They compare the emitted
 * SQL, a part of the refusal message, or the columns the parameters are tied to. The fixture at
 * the end runs translated statements on an in-memory SQLite database with a few fixed rows. It
 * binds values in the order of paramNames, so a mistake in that order shows up as wrong rows.
 */
#include "StatementTranslator.h"
#include "Catalogue.h"

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantHash>

using namespace xumexam;

namespace {

// Decides which entry point translate calls. The same text can pass one and fail the other: a
// DELETE is refused as a query, a SELECT as a command.
enum class Entry
{
    Query,
    Command
};

struct Case
{
    Backend backend;
    const char *table;
    Entry entry;
    const char *input;
    // The SQL when the statement is accepted, a part of the message when it is refused.
    const char *expected;
};

struct Outcome
{
    bool accepted = false;
    QString error;
    TranslatedStatement statement;
};

// Runs one statement through a translator made for a single table. A table name the catalogue
// lacks comes back as not accepted with its own message, so a misspelt test row fails with a clear
// reason instead of following a null pointer.
Outcome translate(Backend backend, const char *table, Entry entry, const QString &input)
{
    const TableDef *def = Catalogue::table(QString::fromUtf8(table));
    Outcome outcome;
    if (!def) {
        outcome.error = QStringLiteral("no such table in the catalogue");
        return outcome;
    }
    const StatementTranslator translator(backend, *def);
    outcome.accepted = entry == Entry::Query
                           ? translator.translateQuery(input, &outcome.statement, &outcome.error)
                           : translator.translateCommand(input, &outcome.statement, &outcome.error);
    return outcome;
}

// "Table.field" for a field of the catalogue, "-" for none, so ties read as text in a table.
QString describe(const FieldDef *field)
{
    if (!field)
        return QStringLiteral("-");
    // A field does not carry its table here, so the owner is found by searching the catalogue. The
    // loops take references because the comparison is by address: a copy would never match, and a
    // comparison by name would confuse columns such as examid that occur in several tables.
    for (const TableDef &table : Catalogue::tables()) {
        for (const FieldDef &f : table.fields) {
            if (&f == field)
                return table.name + QLatin1Char('.') + f.name;
        }
    }
    // Reached for a pointer that is not into the catalogue, which keeps it apart from the "-" of a
    // parameter without a column.
    return QStringLiteral("?");
}

QString describe(const TranslatedStatement &statement)
{
    QStringList ties;
    // Names and fields are parallel lists, one entry per placeholder. value(i) yields null past
    // the end of paramFields, so a list that is too short reads as "-" instead of stopping the
    // test.
    for (int i = 0; i < statement.paramNames.size(); ++i)
        ties << statement.paramNames[i] + QLatin1Char('=') + describe(statement.paramFields.value(i));
    return ties.join(QLatin1Char(' '));
}

const Backend S = Backend::Sqlite;
const Backend P = Backend::Postgres;
const Entry Q = Entry::Query;
const Entry C = Entry::Command;

// Names :Q1 twice, once in the outer condition and once in the subquery. Placeholders are
// positional after translation, so its two names become three question marks, to be filled in the
// order Q1, Q2, Q1.
const char kPictureQuery[] =
    "select Examimage.* from Examimage where ((Examimage.examid = :Q1) and (Examimage.CFACategory = :Q2)) or "
    "(Examimage.id in (select isimage from Examitem where examid = :Q1 and isimage > 0))";

} // namespace

TEST(StatementTranslator, TranslatesForEachBackend)
{
    // The rows show the rewriting rules side by side. Identifiers come out quoted and in lower
    // case, TOP n moves to the end as LIMIT n, and Newid() becomes random(). On Postgres a
    // parameter is cast to the type of its column, and LIKE becomes ILIKE. A query for whole rows
    // also gets the row key as its last sort column: "order by Score Desc" gains "id", while a
    // sort by bid, the key itself, gains nothing. Counts, DISTINCT and plain column lists are left
    // unsorted.
    const Case cases[] = {
        {S, "examtrack", Q, "Select top 0 * from examtrack",
         R"(SELECT * FROM "examtrack" ORDER BY "id" LIMIT 0)"},
        {S, "examtrack", Q, "Select top 0 * from examtrack where userid = :Q1",
         R"(SELECT * FROM "examtrack" WHERE "userid" = ? ORDER BY "id" LIMIT 0)"},
        {S, "NaExam", Q, "Select Top 150 * from NaExam where (Question Like :Q1) order by Newid()",
         R"(SELECT * FROM "naexam" WHERE ("question" LIKE ?) ORDER BY random(), "id" LIMIT 150)"},
        {P, "NaExam", Q, "Select Top 150 * from NaExam where (Question Like :Q1) order by Newid()",
         R"(SELECT * FROM "naexam" WHERE ("question" ILIKE CAST(? AS varchar)) ORDER BY random(), "id" LIMIT 150)"},
        // A LIKE pattern stays text even against a blank-padded column.
        {P, "Examitem", Q, "select * from Examitem where (question not like :Q1) and (Category like :Q2)",
         R"(SELECT * FROM "examitem" WHERE ("question" NOT ILIKE CAST(? AS varchar)) AND ("category" ILIKE CAST(? AS varchar)) ORDER BY "id")"},
        // A pattern with its own escape character matches "%" and "_" literally on both backends.
        {S, "Examitem", Q, "Select * from Examitem where (Category Like :Q1 escape '!')",
         R"(SELECT * FROM "examitem" WHERE ("category" LIKE ? ESCAPE '!') ORDER BY "id")"},
        {P, "Examitem", Q, "Select * from Examitem where (Category Like :Q1 escape '!')",
         R"(SELECT * FROM "examitem" WHERE ("category" ILIKE CAST(? AS varchar) ESCAPE '!') ORDER BY "id")"},
        {S, "ExamScore", Q, "Select * from ExamScore Where Examid = :Q1 order by Score Desc",
         R"(SELECT * FROM "examscore" WHERE "examid" = ? ORDER BY "score" DESC, "id")"},
        {S, "ExamBackupChoice", Q,
         "SELECT * FROM ExamBackupChoice WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BID ASC",
         R"(SELECT * FROM "exambackupchoice" WHERE "examid" = ? AND "userid" = ? ORDER BY "bid" ASC)"},
        {S, "ExamCourse", Q, "Select * from Examcourse where (userid = :Q1)",
         R"(SELECT * FROM "examcourse" WHERE ("userid" = ?) ORDER BY "serverrowid")"},
        {S, "Examitem", Q, "select count(*) from Examitem where examid = :Q1",
         R"(SELECT COUNT(*) FROM "examitem" WHERE "examid" = ?)"},
        {S, "NaExam", Q, "select distinct top 5 dept from NaExam;",
         R"(SELECT DISTINCT "dept" FROM "naexam" LIMIT 5)"},
        {S, "ExamUser", Q, "select [userid], Username from [ExamUser] where status != '0'",
         R"(SELECT "userid", "username" FROM "examuser" WHERE "status" <> '0')"},
        {P, "ExamDelay", Q, "SELECT * FROM EXAMDELAY WHERE USERID = :Q1 AND EXAMID = :Q2",
         R"(SELECT * FROM "examdelay" WHERE "userid" = CAST(? AS varchar) AND "examid" = CAST(? AS integer) ORDER BY "id")"},
        {P, "ExamCheck", Q, "Select * From ExamCheck Where (Examid = :Q1) and (StudAns = :Q2)",
         R"(SELECT * FROM "examcheck" WHERE ("examid" = CAST(? AS integer)) AND ("studans" = CAST(? AS bpchar)) ORDER BY "id")"},
        {P, "XumExamid", Q, "Select * from Xumexamid where (Examdate>:Q1) and (Examdate<:Q2)",
         R"(SELECT * FROM "xumexamid" WHERE ("examdate" > CAST(? AS timestamp)) AND ("examdate" < CAST(? AS timestamp)) ORDER BY "examid")"},
        {S, "examtrack", Q, "select * from examtrack where Event = 'Login: 王''s 教室' and userid <> :Q1",
         R"(SELECT * FROM "examtrack" WHERE "event" = 'Login: 王''s 教室' AND "userid" <> ? ORDER BY "id")"},
        {P, "ExamImage", Q, kPictureQuery,
         R"(SELECT "examimage".* FROM "examimage" WHERE (("examimage"."examid" = CAST(? AS integer)) AND ("examimage"."cfacategory" = CAST(? AS smallint))) OR ("examimage"."id" IN (SELECT "isimage" FROM "examitem" WHERE "examid" = CAST(? AS integer) AND "isimage" > 0)) ORDER BY "id")"},
        {P, "TempExam", C, "Delete from TempExam where (id = :Q1) and (creatorid =:Q2)",
         R"(DELETE FROM "tempexam" WHERE ("id" = CAST(? AS integer)) AND ("creatorid" = CAST(? AS integer)))"},
        {P, "examtrack", C, "insert into examtrack (userid, Event, EventDate) values (:Q1, :Q2, :Q3)",
         R"(INSERT INTO "examtrack" ("userid", "event", "eventdate") VALUES (CAST(? AS varchar), CAST(? AS varchar), CAST(? AS timestamp)))"},
        {P, "ExamScore", C,
         "update ExamScore set Combined = :Q1 where Userid in (select userid from ExamUser where depno = "
         ":Q2)",
         R"(UPDATE "examscore" SET "combined" = CAST(? AS smallint) WHERE "userid" IN (SELECT "userid" FROM "examuser" WHERE "depno" = CAST(? AS varchar)))"},
    };
    for (const Case &c : cases) {
        // Adds the input to each failure reported in this pass, since the rows share the same
        // assertions. A failed ASSERT ends the whole test, so later rows are then not tried.
        SCOPED_TRACE(c.input);
        const Outcome outcome = translate(c.backend, c.table, c.entry, QString::fromUtf8(c.input));
        ASSERT_TRUE(outcome.accepted) << outcome.error.toStdString();
        EXPECT_EQ(outcome.statement.sql.toStdString(), c.expected);
    }
}

TEST(StatementTranslator, RefusesWhatMustNotReachTheDatabase)
{
    // Here the last column is a fragment of the message, often the offending word in quotes. The
    // outer FROM must name the table the translator was made for; a subquery in a condition may
    // read another one, but not a nested SELECT in its own FROM. ESCAPE is tied to LIKE and to a
    // literal of one character, so '!!' and :Q2 are both refused. A second statement and a comment
    // are refused whatever they contain.
    const Case cases[] = {
        {S, "ExamUser", Q, "select * from ExamUser; delete from ExamUser", "only one statement"},
        {S, "ExamUser", Q, "select * from ExamUser -- where userid = :Q1", "comments are not allowed"},
        {S, "ExamUser", Q, "select * from ExamUser /* hidden */", "comments are not allowed"},
        {S, "ExamUser", C, "drop table ExamUser", "\"drop\""},
        {S, "ExamUser", C, "create table ExamUser (userid int)", "\"create\""},
        {S, "ExamUser", Q, "attach database 'spy.db' as spy", "\"attach\""},
        {S, "ExamUser", Q, "select * from sqlite_master", "\"sqlite_master\""},
        {P, "ExamUser", Q, "select * from ExamUser where userid in (select userid from pg_catalog.pg_tables)",
         "\"pg_catalog\""},
        {S, "ExamUser", Q, "select * from ExamUser where lower(userid) = :Q1", "function \"lower\""},
        {S, "ExamUser", Q, "select * from ExamUser join ExamDept on ExamUser.depno = ExamDept.dept",
         "\"join\""},
        {S, "ExamUser", Q, "select * from ExamUser where userid = :Q1 union select * from ExamUser",
         "\"union\""},
        {S, "ExamUser", Q, "select * from ExamDept", "read table ExamUser only"},
        {S, "ExamUser", Q, "select * from ExamUser, ExamDept", "read table ExamUser only"},
        {S, "ExamUser", Q,
         "select * from ExamUser where userid in (select userid from (select userid from ExamUser))",
         "subquery"},
        {S, "ExamUser", Q, "select * from ExamUser where userid in (delete from ExamUser)",
         "DELETE is not allowed"},
        {S, "ExamUser", Q, "delete from ExamUser", "must start with SELECT"},
        {S, "ExamUser", Q, "select * from ExamUser where userid = 'x", "not closed"},
        {S, "ExamUser", Q, "select [] from ExamUser", "[]"},
        {S, "NaExam", Q, "select top 1.5 * from NaExam", "whole number"},
        {S, "NaExam", Q, "select top :Q1 * from NaExam", "whole number"},
        {S, "ExamUser", Q, "select * from ExamUser where userid in (select top 1 userid from ExamCourseUser)",
         "TOP is only allowed"},
        {S, "Examitem", Q, "select * from Examitem where Category = :Q1 escape '!'", "ESCAPE is not allowed"},
        {S, "Examitem", Q, "select * from Examitem where Category like :Q1 escape '!!'",
         "ESCAPE is not allowed"},
        {S, "Examitem", Q, "select * from Examitem where Category like :Q1 escape :Q2",
         "ESCAPE is not allowed"},
        {S, "ExamUser", C, "select * from ExamUser", "INSERT, UPDATE or DELETE"},
        {S, "ExamUser", C, "delete from ExamDept", "change table ExamUser only"},
        {S, "ExamUser", C, "update ExamUser set userpwd = :Q1 from ExamDept", "change table ExamUser only"},
        {S, "ExamUser", C, "insert into ExamUser (userid) select userid from ExamCourseUser",
         "SELECT is not allowed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome outcome = translate(c.backend, c.table, c.entry, QString::fromUtf8(c.input));
        // If a statement slips through, the failure prints the SQL that would have been run.
        ASSERT_FALSE(outcome.accepted) << outcome.statement.sql.toStdString();
        EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.expected))) << outcome.error.toStdString();
    }
}

TEST(StatementTranslator, TiesEachParameterToItsColumn)
{
    // The expected text lists the parameters in order of appearance, with columns in the
    // catalogue's spelling. A comparison ties its parameter on either side, and IN and BETWEEN tie
    // each of their values. Arithmetic breaks the tie: in "score + :Q1 > 3" the parameter is an
    // operand and not a value of score, hence "-". In the INSERT row Q2 loses its column this way,
    // yet Q3 still finds examdate, because values are matched to columns by position.
    const Case cases[] = {
        {S, "ExamImage", Q, kPictureQuery, "Q1=ExamImage.examid Q2=ExamImage.CFAcategory Q1=Examitem.examid"},
        {S, "ExamScore", Q, "select * from ExamScore where :Q1 < score and examid in (:Q2, 5, :Q3)",
         "Q1=ExamScore.score Q2=ExamScore.Examid Q3=ExamScore.Examid"},
        {S, "ExamScore", Q,
         "select * from ExamScore where score not between :Q1 and :Q2 and ExamScore.userid like :Q3",
         "Q1=ExamScore.score Q2=ExamScore.score Q3=ExamScore.Userid"},
        // The nearest FROM that has the column decides, as in SQL itself.
        {S, "ExamUser", Q,
         "select * from ExamUser where userid in (select Userid from ExamScore where Userid = :Q1)",
         "Q1=ExamScore.Userid"},
        {S, "ExamScore", Q, "select * from ExamScore where score + :Q1 > 3", "Q1=-"},
        {S, "ExamScore", C, "insert into ExamScore (Userid, score, examdate) values (:Q1, :Q2 + 1, :Q3)",
         "Q1=ExamScore.Userid Q2=- Q3=ExamScore.examdate"},
        {S, "ExamScore", C, "update ExamScore set score = :Q1 where id = :Q2",
         "Q1=ExamScore.score Q2=ExamScore.id"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome outcome = translate(c.backend, c.table, c.entry, QString::fromUtf8(c.input));
        ASSERT_TRUE(outcome.accepted) << outcome.error.toStdString();
        EXPECT_EQ(describe(outcome.statement).toStdString(), c.expected);
        // Each question mark needs its own name, or values bound by position would shift. Counting
        // characters works because no input in this table has a question mark in a literal.
        EXPECT_EQ(outcome.statement.sql.count(QLatin1Char('?')), outcome.statement.paramNames.size());
    }
}

// The emitted SQL runs on a real SQLite with the schema laid out the way the server lays it out.
class StatementTranslatorSqliteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("translator"));
        // The database lives in memory and vanishes with its connection, so each test starts with
        // empty tables and ids that count from 1.
        m_db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(m_db.open()) << m_db.lastError().text().toStdString();
        // Table and column names are in lower case, matching the quoted names the translator
        // emits. "id" comes first in both tables, which run relies on when it reads column 0.
        exec(R"(CREATE TABLE "examimage" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "examid" INTEGER,
                "cfacategory" INTEGER, "keyword" TEXT))");
        // The RTRIM collation ignores trailing blanks in comparisons, so the stored 'ab      '
        // equals 'ab'.
        exec(R"(CREATE TABLE "examitem" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "examid" INTEGER,
                "isimage" INTEGER, "question" TEXT COLLATE RTRIM))");
        // The rows get ids 1 to 4 in this order, so category 2 belongs to ids 2, 3 and 4.
        exec(R"(INSERT INTO "examimage" ("examid", "cfacategory", "keyword") VALUES
                (7, 0, 'a'), (7, 2, 'b'), (8, 2, '影片編號'), (9, 2, 'c'))");
        // These become ids 1 to 3; isimage refers to an id in examimage, and the 0 in the second
        // row matches no picture.
        exec(R"(INSERT INTO "examitem" ("examid", "isimage", "question") VALUES
                (7, 3, 'ab      '), (7, 0, 'cd'), (9, 4, 'ef'))");
    }

    void TearDown() override
    {
        m_db.close();
        // The member has to let go of the connection first, because Qt complains when a connection
        // is removed while a handle still refers to it. Removing it frees the name for the next
        // SetUp.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("translator"));
    }

    // Returns nothing because ASSERT_TRUE needs a void function; run returns a list and therefore
    // uses EXPECT_TRUE, going on after a failure.
    void exec(const char *sql)
    {
        QSqlQuery query(m_db);
        ASSERT_TRUE(query.exec(QString::fromUtf8(sql))) << query.lastError().text().toStdString();
    }

    // Runs a translated statement with the values named by the client; ids of the rows read,
    // or the number of rows changed for a command.
    QList<int> run(const char *table, Entry entry, const char *input, const QVariantHash &values)
    {
        const Outcome outcome = translate(Backend::Sqlite, table, entry, QString::fromUtf8(input));
        EXPECT_TRUE(outcome.accepted) << outcome.error.toStdString();
        QSqlQuery query(m_db);
        EXPECT_TRUE(query.prepare(outcome.statement.sql))
            << outcome.statement.sql.toStdString() << ": " << query.lastError().text().toStdString();
        // Binds once per placeholder, looking the value up by name, so a repeated name gets its
        // value again: with Q1 = 7 and Q2 = 0 the picture query receives 7, 0, 7. A name without a
        // value is bound as NULL.
        for (const QString &name : outcome.statement.paramNames)
            query.addBindValue(values.value(name));
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        // A command yields no rows, so its count is wrapped in a list of one element to share the
        // return type.
        if (entry == Entry::Command)
            return {query.numRowsAffected()};
        QList<int> result;
        while (query.next())
            result << query.value(0).toInt();
        return result;
    }

    QSqlDatabase m_db;
};

TEST_F(StatementTranslatorSqliteTest, RunsTranslatedStatements)
{
    // Picture 1 matches the first half with examid 7 and category 0. The subquery finds isimage 3
    // for exam 7 and skips the 0, which adds picture 3 although it belongs to exam 8. The added
    // sort by id fixes the order.
    EXPECT_EQ(run("ExamImage", Q, kPictureQuery, {{"Q1", 7}, {"Q2", 0}}), QList<int>({1, 3}));
    EXPECT_EQ(run("ExamImage", Q, "select top 0 * from ExamImage", {}), QList<int>());
    // One row fits the pattern, so the random order cannot change the result, and the non-Latin
    // text is seen to survive both translation and binding.
    EXPECT_EQ(run("ExamImage", Q, "Select Top 1 * from ExamImage where (keyword Like :Q1) order by Newid()",
                  {{"Q1", QStringLiteral("%影片%")}}),
              QList<int>({3}));
    // Blank-padded text matches the value without its blanks.
    EXPECT_EQ(
        run("Examitem", Q, "select * from Examitem where question = :Q1", {{"Q1", QStringLiteral("ab")}}),
        QList<int>({1}));
    // The pictures of category 2 are 2, 3 and 4, and the items with isimage 3 and 4 refer to them,
    // so two rows go. One of them is the 'ab' row read just above, so this deletion has to come
    // last.
    EXPECT_EQ(run("Examitem", C,
                  "delete from Examitem where isimage in (select id from ExamImage where cfacategory = :Q1)",
                  {{"Q1", 2}}),
              QList<int>({2}));
}
