#include "ServerFixture.h"
#include "TestRows.h"

#include <QDateTime>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class ServerApplyTest : public ServerFixture
{
protected:
    OpenReply all(const char *provider, const char *table)
    {
        const auto answer = client->open(QString::fromLatin1(provider),
                                         QStringLiteral("Select * from %1").arg(QLatin1String(table)));
        EXPECT_TRUE(answer.ok()) << answer.error.message.toStdString();
        return answer.reply;
    }
};

TEST_P(ServerApplyTest, InsertsModificationsAndDeletionsInOneTransaction)
{
    auto seeded = client->apply(
        QStringLiteral("ExamUserProvider"),
        {WireTestClient::insert(row({{"userid", "t01"}, {"username", "王老師"}, {"usertype", "2"}})),
         WireTestClient::insert(row({{"userid", "s01"}, {"username", "李同學"}, {"usertype", "1"}}))});
    ASSERT_TRUE(seeded.ok() && seeded.reply.committed) << seeded.error.message.toStdString();

    // The third change names a user that does not exist: it is reported and nothing commits.
    auto refused =
        client->apply(QStringLiteral("ExamUserProvider"),
                      {WireTestClient::insert(row({{"userid", "s02"}, {"username", "陳同學"}})),
                       WireTestClient::modify(row({{"userid", "t01"}}), row({{"email", "t01@example.edu"}})),
                       WireTestClient::remove(row({{"userid", "nobody"}})),
                       WireTestClient::modify(row({{"userid", "ghost"}}), row({{"email", "x"}}))});
    ASSERT_TRUE(refused.ok()) << refused.error.message.toStdString();
    EXPECT_FALSE(refused.reply.committed);
    ASSERT_EQ(refused.reply.errors.size(), 2);
    EXPECT_EQ(refused.reply.errors[0].change, 2);
    EXPECT_EQ(refused.reply.errors[1].change, 3);
    EXPECT_FALSE(refused.reply.errors[0].message.isEmpty());
    EXPECT_EQ(all("ExamUserProvider", "ExamUser").rows.size(), 2);

    // The same packet without the bad rows applies as a whole.
    auto applied =
        client->apply(QStringLiteral("ExamUserProvider"),
                      {WireTestClient::insert(row({{"userid", "s02"}, {"username", "陳同學"}})),
                       WireTestClient::modify(row({{"userid", "t01"}}), row({{"email", "t01@example.edu"}})),
                       WireTestClient::remove(row({{"userid", "s01"}}))});
    ASSERT_TRUE(applied.ok() && applied.reply.committed) << applied.error.message.toStdString();
    EXPECT_TRUE(applied.reply.errors.isEmpty());
    const OpenReply users = all("ExamUserProvider", "ExamUser");
    ASSERT_EQ(users.rows.size(), 2);
    EXPECT_EQ(users.rows[0][0].toString(), QStringLiteral("s02"));
    EXPECT_EQ(users.rows[1][4].toString(), QStringLiteral("t01@example.edu"));
}

TEST_P(ServerApplyTest, TwoIdenticalRowsOfAKeylessTableAreToldApart)
{
    const QVariantMap entry = row({{"Examid", 9},
                                   {"Userid", 5123},
                                   {"logkey", 123456},
                                   {"logdate", QDateTime::fromString("2024-03-01T10:00:00", Qt::ISODate)}});
    auto inserted = client->apply(QStringLiteral("DSPExamLog"),
                                  {WireTestClient::insert(entry), WireTestClient::insert(entry)});
    ASSERT_TRUE(inserted.ok() && inserted.reply.committed) << inserted.error.message.toStdString();
    ASSERT_EQ(inserted.reply.inserted.size(), 2);
    EXPECT_NE(inserted.reply.inserted[0].rowId, inserted.reply.inserted[1].rowId);

    OpenReply logs = all("DSPExamLog", "ExamLog");
    ASSERT_EQ(logs.rows.size(), 2);
    ASSERT_EQ(logs.rowIds.size(), 2);
    EXPECT_EQ(logs.fields.size(), 4);
    EXPECT_EQ(logs.rows[0], logs.rows[1]);

    auto removed =
        client->apply(QStringLiteral("DSPExamLog"), {WireTestClient::remove(entry, logs.rowIds[1])});
    ASSERT_TRUE(removed.ok() && removed.reply.committed) << removed.error.message.toStdString();
    logs = all("DSPExamLog", "ExamLog");
    EXPECT_EQ(logs.rowIds, QVector<qint64>({inserted.reply.inserted[0].rowId}));

    // The row id of a row already gone matches nothing.
    auto again = client->apply(QStringLiteral("DSPExamLog"),
                               {WireTestClient::remove(entry, inserted.reply.inserted[1].rowId)});
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.reply.committed);
    EXPECT_EQ(again.reply.errors.size(), 1);
}

TEST_P(ServerApplyTest, BadRowsAreReportedPerRow)
{
    struct Case
    {
        const char *what;
        Change change;
    };
    const Case cases[] = {
        {"over-long value", WireTestClient::insert(row({{"userid", "s03"}, {"usertype", "12"}}))},
        {"unknown field", WireTestClient::insert(row({{"userid", "s04"}, {"nickname", "x"}}))},
        {"no key", WireTestClient::modify(row({{"username", "x"}}), row({{"email", "y"}}))},
    };
    for (const Case &c : cases) {
        auto answer = client->apply(QStringLiteral("ExamUserProvider"), {c.change});
        ASSERT_TRUE(answer.ok()) << c.what;
        EXPECT_FALSE(answer.reply.committed) << c.what;
        ASSERT_EQ(answer.reply.errors.size(), 1) << c.what;
        EXPECT_FALSE(answer.reply.errors[0].message.isEmpty()) << c.what;
    }
    EXPECT_TRUE(all("ExamUserProvider", "ExamUser").rows.isEmpty());

    // A tolerated error lets the rest commit.
    auto tolerated = client->apply(QStringLiteral("ExamUserProvider"),
                                   {WireTestClient::insert(row({{"userid", "s05"}})), cases[0].change}, 1);
    ASSERT_TRUE(tolerated.ok());
    EXPECT_TRUE(tolerated.reply.committed);
    EXPECT_EQ(tolerated.reply.errors.size(), 1);
    EXPECT_EQ(all("ExamUserProvider", "ExamUser").rows.size(), 1);
}

XUMEXAM_ON_BOTH_BACKENDS(ServerApplyTest);

} // namespace
