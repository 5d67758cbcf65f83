/*
 * Sends replies and requests through wire::encode and wire::decode and compares what comes back,
 * then feeds the decoder bodies it must refuse with a message. The remaining test checks that the
 * catalogue knows a table for each provider, keeps row ids out of the client's fields and has
 * columns wide enough for their longest values.
 */
#include "WireMessages.h"
#include "Catalogue.h"

#include <gtest/gtest.h>
#include <QCborMap>
#include <QDateTime>

using namespace xumexam;

TEST(WireMessagesTest, ValuesSurviveTheRoundTrip)
{
    const QDateTime wall = QDateTime(QDate(2024, 1, 15), QTime(10, 0, 0, 250));
    // A null and then one value for each of five kinds, in the order of the fields below. The byte
    // array is given its length of 4 because it contains a zero byte, where a plain C string would
    // end.
    const QVector<QVariant> values{
        QVariant(), qint64(5123), 2.5, QStringLiteral("澄嵐 (待確)"), QByteArray("BM\0\1", 4), wall};
    OpenReply reply;
    reply.fields = {{"a", FieldType::Integer, 0}, {"b", FieldType::Integer, 0},
                    {"c", FieldType::Float, 0},   {"d", FieldType::Text, 20},
                    {"e", FieldType::Blob, 0},    {"f", FieldType::DateTime, 0}};
    reply.rows = {values};
    // Runs parallel to rows: 77 belongs to the single row above.
    reply.rowIds = {77};
    OpenReply back;
    QString error;
    ASSERT_TRUE(wire::decode(wire::encode(reply), &back, &error)) << error.toStdString();
    ASSERT_EQ(back.rows.size(), 1);
    EXPECT_TRUE(back.rows[0][0].isNull());
    // Starts at 1, since the null in column 0 has been checked with isNull().
    for (int i = 1; i < values.size(); ++i)
        EXPECT_EQ(back.rows[0][i], values[i]) << i;
    // The 250 milliseconds must survive, not just the whole seconds.
    EXPECT_EQ(back.rows[0][5].toDateTime().time(), QTime(10, 0, 0, 250));
    EXPECT_EQ(back.fields[3].width, 20);
    EXPECT_EQ(back.rowIds, QVector<qint64>{77});

    // The delete names an existing row by its id, 12. The insert has no row yet and carries -1,
    // which must come back as a negative number.
    ApplyRequest apply{"DSPExamLog",
                       "Select * from ExamLog",
                       0,
                       {Change{ChangeKind::Delete, 12, {{"Examid", 9}}, {}},
                        Change{ChangeKind::Insert, -1, {}, {{"logkey", 1}}}}};
    ApplyRequest applyBack;
    ASSERT_TRUE(wire::decode(wire::encode(apply), &applyBack, &error)) << error.toStdString();
    ASSERT_EQ(applyBack.changes.size(), 2);
    EXPECT_EQ(applyBack.changes[0].kind, ChangeKind::Delete);
    EXPECT_EQ(applyBack.changes[0].rowId, 12);
    EXPECT_EQ(applyBack.changes[1].rowId, -1);
    EXPECT_EQ(applyBack.changes[1].newValues.value("logkey"), QVariant(1));
}

TEST(WireMessagesTest, MalformedBodiesAreRefusedWithAMessage)
{
    // Nothing at all, a map cut off after its header, valid CBOR that is not a map, and a map
    // whose provider is a number instead of a text.
    const QByteArray bodies[] = {QByteArray(), QByteArray("\xa1", 1), QCborValue(1).toCbor(),
                                 QCborValue(QCborMap{{"provider", 1}}).toCbor()};
    for (const QByteArray &body : bodies) {
        CommandRequest request;
        QString error;
        EXPECT_FALSE(wire::decode(body, &request, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(CatalogueTest, ProvidersAndServerOnlyColumns)
{
    for (const QString &provider : Catalogue::providers())
        EXPECT_NE(Catalogue::tableForProvider(provider), nullptr) << provider.toStdString();
    // The provider is given in lower case, so the lookup must not depend on case.
    EXPECT_EQ(Catalogue::tableForProvider("dspexambackupans")->name, QStringLiteral("ExamBackupAns"));
    // Backup numbers and row ids are never client fields.
    for (const char *table :
         {"ExamBackupChoice", "ExamBackupFill", "ExamBackupAns", "ExamLog", "ExamCourse"}) {
        const TableDef *t = Catalogue::table(table);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->hasHiddenRowId());
        // The table knows the name of its row id column, yet looking that name up among the fields
        // finds nothing.
        EXPECT_EQ(t->field(t->hiddenRowId), nullptr) << table;
    }
    // Widened so the longest values fit: "Block18(待確)" and a blank label with a 50-character answer.
    EXPECT_GE(Catalogue::table("ExamScore")->field("examtype")->width, 11);
    // "Block18" has 7 characters and "(待確)" 4, which makes the 11 above. Here 55 leaves 5
    // characters for the label beside an answer of 50.
    EXPECT_GE(Catalogue::table("ExamFillAnswer")->field("Answer")->width, 55);
}
