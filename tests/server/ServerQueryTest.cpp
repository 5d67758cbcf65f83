/*
 * Sends SQL text with named parameters to the server's providers and checks which rows, fields and
 * errors come back. Tests insert their own rows first, then read them with open or change them
 * with execute; the helper column() picks one field out of a reply by name. Several expectations
 * depend on rows being numbered from 1 in insertion order and on a stable default order. Together
 * the tests fix the SQL habits a client may rely on and the statements a provider refuses.
 */
#include "ServerFixture.h"
#include "TestRows.h"

#include <QDateTime>
#include <QSet>

using namespace xumexam;
using namespace xumexam::test;

namespace {

QDateTime at(const char *iso)
{
    // The texts carry no zone, so Qt reads them as local time. Inserted values, parameters and
    // expected values all pass through here and therefore agree with each other.
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

class ServerQueryTest : public ServerFixture
{
protected:
    QVector<QVariant> column(const OpenReply &reply, const char *field)
    {
        // The field is matched without regard to case, so callers may spell it as they like. When
        // no field matches, the index stays -1, the check below fails, and value() yields an empty
        // QVariant for each row instead of reading out of range.
        int index = -1;
        for (int i = 0; i < reply.fields.size(); ++i) {
            if (reply.fields[i].name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                index = i;
        }
        EXPECT_GE(index, 0) << field;
        QVector<QVariant> values;
        for (const auto &r : reply.rows)
            values << r.value(index);
        return values;
    }

    void insertExams()
    {
        // The times are chosen for the tests below: 10:00 and 11:00 serve as window limits, 10:30
        // lies between them, and the latest exam, at 12:00, is the only one not open.
        insertRows("XumexamidProvider",
                   {row({{"coursename", "解剖學"}, {"examdate", at("2024-03-01T10:00:00")}, {"isopen", 1}}),
                    row({{"coursename", "生理學"}, {"examdate", at("2024-03-01T10:30:00")}, {"isopen", 1}}),
                    row({{"coursename", "藥理學"}, {"examdate", at("2024-03-01T11:00:00")}, {"isopen", 1}}),
                    row({{"coursename", "病理學"}, {"examdate", at("2024-03-01T12:00:00")}, {"isopen", 0}})});
    }
};

TEST_P(ServerQueryTest, RefusesStatementsOutsideTheProvidersTable)
{
    struct Case
    {
        const char *provider;
        const char *command;
    };
    // The cases cover a second statement, both comment styles, statements that define tables, a
    // foreign table, a system table, and a DELETE sent through open, which is for reading only.
    const Case cases[] = {
        {"ExamUserProvider", "Select * from ExamUser; Delete from ExamUser"},
        {"ExamUserProvider", "Select * from ExamUser -- where userid = 1"},
        {"ExamUserProvider", "Select * from ExamUser /* all */"},
        {"ExamUserProvider", "Drop table ExamUser"},
        {"ExamUserProvider", "Create table x (a integer)"},
        {"ExamUserProvider", "Select * from ExamScore"},
        {"ExamUserProvider", "Select * from sqlite_master"},
        {"ExamUserProvider", "Delete from ExamUser"},
    };
    for (const Case &c : cases) {
        const auto answer = client->open(QString::fromLatin1(c.provider), QString::fromUtf8(c.command));
        // All of them must fail in the same way, with a status, a code a program can test and a
        // message a person can read.
        EXPECT_EQ(answer.status, 400) << c.command;
        EXPECT_EQ(answer.error.code, QStringLiteral("refused")) << c.command;
        EXPECT_FALSE(answer.error.message.isEmpty()) << c.command;
    }
    // The execute path has its own limits: it may change only the provider's own table, and it
    // does not accept a SELECT even on that table.
    const auto command =
        client->execute(QStringLiteral("TempExamProvider"), QStringLiteral("Delete from ExamUser"));
    EXPECT_EQ(command.error.code, QStringLiteral("refused"));
    const auto select =
        client->execute(QStringLiteral("TempExamProvider"), QStringLiteral("Select * from TempExam"));
    EXPECT_EQ(select.error.code, QStringLiteral("refused"));
    // Still serving, and nothing was dropped.
    EXPECT_TRUE(
        client->open(QStringLiteral("ExamUserProvider"), QStringLiteral("Select * from ExamUser")).ok());
}

TEST_P(ServerQueryTest, TopZeroGivesTheCatalogueFieldsAndNoRows)
{
    // Asking for no rows is a way to learn the fields of a table, so the field list must be
    // complete although the result is empty.
    const auto answer =
        client->open(QStringLiteral("DSPExamTrack"), QStringLiteral("Select top 0 * from examtrack"));
    ASSERT_TRUE(answer.ok()) << answer.error.message.toStdString();
    QStringList names;
    for (const FieldDef &f : answer.reply.fields)
        names << f.name;
    // Compares order and spelling as well as presence. The statement names the table in lower
    // case, yet the fields come back in mixed case.
    EXPECT_EQ(names, QStringList({"id", "userid", "UserName", "Event", "EventDate"}));
    EXPECT_EQ(answer.reply.fields[3].width, 50);
    EXPECT_TRUE(answer.reply.rows.isEmpty());

    // A key-less table reports its client fields only; the backup number stays on the server.
    const auto backup = client->open(
        QStringLiteral("DSPExamBackupChoice"),
        QStringLiteral("SELECT * FROM ExamBackupChoice WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BID ASC"),
        {{"Q1", 1}, {"Q2", "s1"}});
    ASSERT_TRUE(backup.ok()) << backup.error.message.toStdString();
    // The statement sorts by BID, so the server knows the column, but it is missing from the six
    // fields sent back.
    EXPECT_EQ(backup.reply.fields.size(), 6);
    for (const FieldDef &f : backup.reply.fields)
        EXPECT_NE(f.name.toLower(), QStringLiteral("bid"));
}

TEST_P(ServerQueryTest, TopWithOrderAndRandomOrder)
{
    insertExams();
    const auto top = client->open(
        QStringLiteral("XumexamidProvider"),
        QStringLiteral("Select Top 2 * from xumexamid where (examdate > :Q1) order by examdate desc"),
        {{"Q1", at("2024-01-01T00:00:00")}});
    ASSERT_TRUE(top.ok()) << top.error.message.toStdString();
    // Sorting comes before cutting: the latest two exams are those at 12:00 and 11:00, in that
    // order. Taking two rows first and sorting them afterwards would give the two earliest
    // inserted.
    EXPECT_EQ(column(top.reply, "coursename"), QVector<QVariant>({"病理學", "藥理學"}));

    const auto random = client->open(QStringLiteral("XumexamidProvider"),
                                     QStringLiteral("Select top 150 * from XumExamid order by newid()"));
    ASSERT_TRUE(random.ok()) << random.error.message.toStdString();
    // newid() asks for a random order, so the names are compared as a set. The limit of 150 is far
    // above the four rows, so none may be missing.
    QSet<QString> names;
    for (const QVariant &v : column(random.reply, "coursename"))
        names << v.toString();
    EXPECT_EQ(names, QSet<QString>({"解剖學", "生理學", "藥理學", "病理學"}));
}

TEST_P(ServerQueryTest, ExamWindowBoundsAreExclusive)
{
    insertExams();
    const auto answer = client->open(
        QStringLiteral("XumexamidProvider"),
        QStringLiteral("Select * from Xumexamid where (isopen = :Q1) and (Examdate>:Q2) and (Examdate<:Q3)"),
        {{"Q1", 1}, {"Q2", at("2024-03-01T10:00:00")}, {"Q3", at("2024-03-01T11:00:00")}});
    ASSERT_TRUE(answer.ok()) << answer.error.message.toStdString();
    // The exams at exactly 10:00 and 11:00 fall out because both comparisons are strict, and the
    // one at 12:00 is outside the window and closed as well. Only 10:30 is left.
    EXPECT_EQ(column(answer.reply, "coursename"), QVector<QVariant>({"生理學"}));
    // The time must also survive storage and the wire without a shift.
    EXPECT_EQ(column(answer.reply, "examdate").value(0).toDateTime(), at("2024-03-01T10:30:00"));
}

TEST_P(ServerQueryTest, ParameterUsedTwiceWithSubqueryOverAnotherTable)
{
    // isimage holds the id of a picture, and pictures are numbered as they are inserted below:
    // exam 7 points to picture 2, "item", and exam 8 to picture 3, "other exam".
    insertRows("ExamitemProvider",
               {row({{"examid", 7}, {"isimage", 2}}), row({{"examid", 8}, {"isimage", 3}})});
    insertRows("ExamImageProvider", {row({{"examid", 7}, {"CFAcategory", 0}, {"keyword", "fill"}}),
                                     row({{"examid", 99}, {"CFAcategory", 2}, {"keyword", "item"}}),
                                     row({{"examid", 99}, {"CFAcategory", 2}, {"keyword", "other exam"}})});
    const auto answer = client->open(
        QStringLiteral("ExamImageProvider"),
        QStringLiteral(
            "select Examimage.* from Examimage where ((Examimage.examid = :Q1) and (Examimage.CFACategory = "
            ":Q2)) "
            "or (Examimage.id in (select isimage from Examitem where examid = :Q1 and isimage > 0))"),
        {{"Q1", 7}, {"Q2", 0}});
    ASSERT_TRUE(answer.ok()) << answer.error.message.toStdString();
    // "fill" matches on its own exam and category. "item" belongs to exam 99 but is picture 2,
    // which the subquery finds for exam 7. "other exam" is reached only from exam 8 and stays out.
    // Q1 is sent once and has to fill both of its places.
    EXPECT_EQ(column(answer.reply, "keyword"), QVector<QVariant>({"fill", "item"}));
}

TEST_P(ServerQueryTest, DialectDetailsTheClientReliesOn)
{
    // Each table here serves one of the queries below, and the values are picked to differ from
    // the parameters in type, padding or letter case.
    insertRows("ExamCheckProvider", {row({{"Examid", 5}, {"Userid", 5123}, {"StudAns", "A"}})});
    insertRows("ExamScoreProvider",
               {row({{"Examid", 5}, {"Userid", "s001"}, {"examtype", "Block18(待確)"}})});
    insertRows("NaExamProvider", {row({{"Question", "Heart sounds 心音"}}), row({{"Question", "lung"}})});
    insertRows("ExamDelayProvider", {row({{"examid", 5}, {"Userid", "s001"}, {"ExamDelayTime", 10}})});

    // User ids bound as text against an integer column.
    auto check = client->open(QStringLiteral("ExamCheckProvider"),
                              QStringLiteral("Select * from ExamCheck where (Examid = :Q1) and userid = :Q2"),
                              {{"Q1", "5"}, {"Q2", "05123"}});
    ASSERT_TRUE(check.ok()) << check.error.message.toStdString();
    // "05123" has to be compared as the number 5123. Compared as text, the leading zero would lose
    // the row.
    EXPECT_EQ(check.reply.rows.size(), 1);

    // Fixed text is stored padded, matches the unpadded value, and travels without its padding.
    auto score = client->open(QStringLiteral("ExamScoreProvider"),
                              QStringLiteral("Select * from ExamScore where userid = :Q1 and Examid = :Q2"),
                              {{"Q1", "s001"}, {"Q2", 5}});
    ASSERT_TRUE(score.ok()) << score.error.message.toStdString();
    ASSERT_EQ(score.reply.rows.size(), 1);
    EXPECT_EQ(column(score.reply, "Userid").value(0).toString(), QStringLiteral("s001"));
    // The text holds characters that take several bytes in UTF-8, so it also shows that trimming
    // the padding leaves them whole.
    EXPECT_EQ(column(score.reply, "examtype").value(0).toString(), QStringLiteral("Block18(待確)"));

    // LIKE ignores the case of letters.
    auto like =
        client->open(QStringLiteral("NaExamProvider"),
                     QStringLiteral("Select Top 80 * from NaExam where (Question Like :Q1) order by Newid()"),
                     {{"Q1", "%HEART%"}});
    ASSERT_TRUE(like.ok()) << like.error.message.toStdString();
    // "%HEART%" finds "Heart sounds 心音" and not "lung". There is one match at most, so the random
    // order does not matter.
    EXPECT_EQ(like.reply.rows.size(), 1);

    // Upper-case names; columns come back as the catalogue spells them.
    auto delay = client->open(QStringLiteral("ExamDelayProvider"),
                              QStringLiteral("SELECT * FROM EXAMDELAY WHERE USERID = :Q1 AND EXAMID = :Q2"),
                              {{"Q1", "s001"}, {"Q2", 5}});
    ASSERT_TRUE(delay.ok()) << delay.error.message.toStdString();
    // The names are collected in reply order, since a client may address fields by position.
    QStringList names;
    for (const FieldDef &f : delay.reply.fields)
        names << f.name;
    EXPECT_EQ(names, QStringList({"id", "examid", "Userid", "ExamDelayTime", "ExamCode"}));
    EXPECT_EQ(column(delay.reply, "ExamDelayTime"), QVector<QVariant>({10}));
}

TEST_P(ServerQueryTest, AnItemReadsWithoutThePaddingOfItsFixedText)
{
    insertRows("ExamitemProvider", {row({{"examid", 8},
                                         {"question", "下列何者正確？"},
                                         {"choicea", "甲"},
                                         {"choiceb", "乙"},
                                         {"choicec", "丙"},
                                         {"choiced", "丁"}})});
    // The raw body is fetched with post so that its size on the wire can be measured; open would
    // hand back only the decoded reply. Stored padding comes to 1800 characters, so a body that
    // carried it could not stay under the limit of 1500 bytes.
    QByteArray body;
    ASSERT_EQ(client->post("/open",
                           wire::encode(CommandRequest{
                               "ExamitemProvider", "Select * from Examitem where examid = :Q1", {{"Q1", 8}}}),
                           &body),
              200);
    // The stem and four choices are padded to 1000 + 4 × 200 characters where they are stored.
    EXPECT_LT(body.size(), 1500);
    // The same bytes are decoded afterwards to make sure that the texts themselves were not cut
    // along with the blanks.
    OpenReply reply;
    QString problem;
    ASSERT_TRUE(wire::decode(body, &reply, &problem)) << problem.toStdString();
    EXPECT_EQ(column(reply, "question"), QVector<QVariant>({"下列何者正確？"}));
    EXPECT_EQ(column(reply, "choiced"), QVector<QVariant>({"丁"}));
}

TEST_P(ServerQueryTest, ALongInListOfParametersIsBound)
{
    insertRows("ExamitemProvider",
               {row({{"examid", 1}}), row({{"examid", 2}}), row({{"examid", 3}}), row({{"examid", 4}})});
    // As long as SQLite takes (32,766 placeholders); every parameter is tied to the column.
    QStringList marks;
    QVector<Param> params;
    // Even positions send the integer i + 2, giving 2, 4, 6 and so on; odd positions send a
    // negative number as text, giving "-1", "-3" and so on. Mixing the kinds makes each parameter
    // go through conversion to the column's type, and of the four stored exams only 2 and 4 are in
    // the list.
    for (int i = 0; i < 32000; ++i) {
        marks << QStringLiteral(":P%1").arg(i);
        params << Param{QStringLiteral("P%1").arg(i),
                        i % 2 == 0 ? QVariant(i + 2) : QVariant(QString::number(-i))};
    }
    const auto answer = client->open(
        QStringLiteral("ExamitemProvider"),
        QStringLiteral("Select * from Examitem where examid in (%1)").arg(marks.join(QStringLiteral(", "))),
        params);
    ASSERT_TRUE(answer.ok()) << answer.error.message.toStdString();
    EXPECT_EQ(column(answer.reply, "examid"), QVector<QVariant>({2, 4}));
}

TEST_P(ServerQueryTest, ExecuteNeverWritesTheServerRowId)
{
    insertRows("DSPExamBackupChoice", {row({{"Examid", 1}, {"Userid", "s1"}, {"Ans", "A"}}),
                                       row({{"Examid", 1}, {"Userid", "s1"}, {"Ans", "B"}})});
    const QString all = QStringLiteral("Select * from ExamBackupChoice");
    // This table has no key among its client fields, so the server's row numbers travel beside the
    // rows in rowIds.
    const QVector<qint64> before = client->open(QStringLiteral("DSPExamBackupChoice"), all).reply.rowIds;
    ASSERT_EQ(before.size(), 2);
    // BID is approached in four ways: set next to an ordinary column, computed from itself, named
    // in an insert list, and filled by position. In the last one, six values cover the client
    // fields and the seventh, 99, would land in BID.
    for (const char *command :
         {"update ExamBackupChoice set Ans = 'C', BID = 99 where Examid = 1",
          "update ExamBackupChoice set bid = bid + 100",
          "insert into ExamBackupChoice (BID, Examid, Userid) values (99, 1, 's1')",
          "insert into ExamBackupChoice values (1, 's1', 1, 1, 'A', '2024-01-01 10:00:00.000', 99)"}) {
        const auto answer =
            client->execute(QStringLiteral("DSPExamBackupChoice"), QString::fromLatin1(command));
        EXPECT_EQ(answer.status, 400) << command;
        EXPECT_EQ(answer.error.code, QStringLiteral("refused")) << command;
    }
    // Equal ids in equal number show that no refused command changed or added a row.
    EXPECT_EQ(client->open(QStringLiteral("DSPExamBackupChoice"), all).reply.rowIds, before);

    // Rows are still found by it.
    const auto removed =
        client->execute(QStringLiteral("DSPExamBackupChoice"),
                        QStringLiteral("delete from ExamBackupChoice where BID = :Q1"), {{"Q1", before[0]}});
    ASSERT_TRUE(removed.ok()) << removed.error.message.toStdString();
    // Reading BID in a condition stays allowed; the ban covers writing it only.
    EXPECT_EQ(removed.reply.rowsAffected, 1);
}

TEST_P(ServerQueryTest, SameQueryGivesTheSameOrderAgain)
{
    QVector<QVariantMap> rows;
    // i % 3 gives only the values 0, 1 and 2, so ten rows share each one. ORDER BY orderbyA alone
    // leaves the order inside such a group open, and only a further tie-breaker can keep it fixed.
    for (int i = 0; i < 30; ++i)
        rows << row({{"examid", 3}, {"orderbyA", i % 3}, {"question", QStringLiteral("item %1").arg(i)}});
    insertRows("ExamitemProvider", rows);
    const QString command = QStringLiteral("Select * from Examitem where examid = :Q1 order by orderbyA");
    const auto first = client->open(QStringLiteral("ExamitemProvider"), command, {{"Q1", 3}});
    ASSERT_TRUE(first.ok()) << first.error.message.toStdString();
    const auto ids = column(first.reply, "id");
    EXPECT_EQ(ids.size(), 30);
    // The ids are compared as a list, so two rows of one group changing places would already fail.
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_EQ(column(client->open(QStringLiteral("ExamitemProvider"), command, {{"Q1", 3}}).reply, "id"),
                  ids);
}

TEST_P(ServerQueryTest, ExecuteDeletesOnTheProvidersTable)
{
    // Both rows belong to the same exam and differ in creatorid, the second half of the delete
    // condition.
    insertRows("TempExamProvider",
               {row({{"examid", 1}, {"creatorid", 5123}}), row({{"examid", 1}, {"creatorid", 77}})});
    const auto ids = column(
        client->open(QStringLiteral("TempExamProvider"), QStringLiteral("Select * from TempExam")).reply,
        "id");
    ASSERT_EQ(ids.size(), 2);
    // The row must match on id and on creator. The creator is sent as the text "5123" although the
    // row was inserted with a number.
    const auto done =
        client->execute(QStringLiteral("TempExamProvider"),
                        QStringLiteral("Delete from TempExam where (id = :Q1) and (creatorid =:Q2)"),
                        {{"Q1", ids[0]}, {"Q2", "5123"}});
    ASSERT_TRUE(done.ok()) << done.error.message.toStdString();
    EXPECT_EQ(done.reply.rowsAffected, 1);
    // Reading the table again shows that exactly the other row survived, which the count of
    // affected rows alone would not tell.
    EXPECT_EQ(
        column(
            client->open(QStringLiteral("TempExamProvider"), QStringLiteral("Select * from TempExam")).reply,
            "id"),
        QVector<QVariant>({ids[1]}));
}

// TEST_P only defines a pattern; its tests run once the suite is instantiated with parameters,
// here the backends that GetParam() hands out.
XUMEXAM_ON_BOTH_BACKENDS(ServerQueryTest);

} // namespace
