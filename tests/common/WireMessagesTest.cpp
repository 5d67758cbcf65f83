/*
 * These tests pin the CBOR wire format in which requests and replies travel, and some facts of the
 * table catalogue it goes with. Messages are encoded and decoded again, compared with what Qt's
 * own CBOR reader makes of the same bytes, or replaced by hand-built bytes that the item-by-item
 * reader must take or refuse. A refusal is expected to return false and, in the tests for
 * malformed input, to fill the error text too. Replies need their fields before their rows, while
 * a request's keys may come in any order.
 */
#include "WireMessages.h"
#include "Catalogue.h"
#include "WireValue.h"

#include <gtest/gtest.h>
#include <limits>
#include <QCborArray>
#include <QCborMap>
#include <QDateTime>

using namespace xumexam;

// One cell of each kind goes through an open reply, then a delete and an insert go through an
// apply request. Both directions use the project's own code here, so this shows that the two agree
// with each other, not that the bytes are standard.
TEST(WireMessagesTest, ValuesSurviveTheRoundTrip)
{
    // Built without a time zone, so it is local wall time; the 250 milliseconds are there to show
    // that fractions of a second are not dropped.
    const QDateTime wall = QDateTime(QDate(2024, 1, 15), QTime(10, 0, 0, 250));
    // Cells match the fields below by position. The byte array is given its length because it
    // holds a zero byte: without the 4 it would end after "BM".
    const QVector<QVariant> values{
        QVariant(), qint64(5123), 2.5, QStringLiteral("澄嵐 (待確)"), QByteArray("BM\0\1", 4), wall};
    OpenReply reply;
    reply.fields = {{"a", FieldType::Integer, 0}, {"b", FieldType::Integer, 0},
                    {"c", FieldType::Float, 0},   {"d", FieldType::Text, 20},
                    {"e", FieldType::Blob, 0},    {"f", FieldType::DateTime, 0}};
    reply.rows = {values};
    // Row ids run parallel to the rows, one for each; a reply whose counts differ is refused, as
    // the test of malformed rows shows.
    reply.rowIds = {77};
    OpenReply back;
    QString error;
    ASSERT_TRUE(wire::decode(wire::encode(reply), &back, &error)) << error.toStdString();
    // Stops the test here if the count is wrong, since the lines below index into the rows.
    ASSERT_EQ(back.rows.size(), 1);
    EXPECT_TRUE(back.rows[0][0].isNull());
    // Starts at 1 because cell 0 is the null value, checked by itself above.
    for (int i = 1; i < values.size(); ++i)
        EXPECT_EQ(back.rows[0][i], values[i]) << i;
    EXPECT_EQ(back.rows[0][5].toDateTime().time(), QTime(10, 0, 0, 250));
    EXPECT_EQ(back.fields[3].width, 20);
    EXPECT_EQ(back.rowIds, QVector<qint64>{77});

    // A delete carries only old values and an insert only new ones, so each leaves one of its maps
    // empty. The insert's row id of -1 must survive as a negative number.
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
    // QVariant compares whole numbers by value, so the check holds whether the 1 comes back as an
    // int or as a qint64.
    EXPECT_EQ(applyBack.changes[1].newValues.value("logkey"), QVariant(1));
}

// Requests are written by our own writer as well: a standard reader sees the same values as the
// value tree of the same request.
TEST(WireMessagesTest, RequestsAreStandardCbor)
{
    // One value of each kind a request can carry here, null included. QVariantMap sorts its keys,
    // so iteration gives b, d, n, r, t, z and not the order written.
    const QVariantMap values{{"n", qint64(-70000)},
                             {"r", 0.25},
                             {"t", QStringLiteral("考生1")},
                             {"b", QByteArray("\0\1", 2)},
                             {"d", QDateTime(QDate(2026, 12, 21), QTime(8, 30, 0, 5))},
                             {"z", QVariant()}};
    const ApplyRequest apply{
        "DSPExamCheck",
        "",
        3,
        {Change{ChangeKind::Modify, 7, values, values}, Change{ChangeKind::Insert, -1, {}, values}}};
    // Qt's parser reads the bytes, so an error made alike in the project's writer and reader
    // cannot hide itself.
    const QCborMap applyMap = QCborValue::fromCbor(wire::encode(apply)).toMap();
    EXPECT_EQ(applyMap.value(QStringLiteral("provider")).toString(), QStringLiteral("DSPExamCheck"));
    EXPECT_EQ(applyMap.value(QStringLiteral("maxErrors")).toInteger(), 3);
    EXPECT_EQ(applyMap.value(QStringLiteral("changes")), wire::changesToCbor(apply.changes));

    CommandRequest command{"DSPExamCheck", "Select * from ExamCheck where Examid = :id", {}};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.params << Param{it.key(), it.value()};
    const QCborArray params =
        QCborValue::fromCbor(wire::encode(command)).toMap().value(QStringLiteral("params")).toArray();
    // Must hold before the loop, which uses the same index for the parsed array and for the
    // request's own list; parameters keep their order on the wire.
    ASSERT_EQ(params.size(), command.params.size());
    for (int i = 0; i < params.size(); ++i) {
        EXPECT_EQ(params.at(i).toMap().value(QStringLiteral("name")).toString(), command.params[i].name);
        EXPECT_EQ(params.at(i).toMap().value(QStringLiteral("value")), toCbor(command.params[i].value)) << i;
    }
}

TEST(WireMessagesTest, MalformedBodiesAreRefusedWithAMessage)
{
    // In turn: no bytes at all, a map head that promises one pair and then ends, a whole number
    // where a map belongs, and a map whose provider is a number.
    const QByteArray bodies[] = {QByteArray(), QByteArray("\xa1", 1), QCborValue(1).toCbor(),
                                 QCborValue(QCborMap{{"provider", 1}}).toCbor()};
    for (const QByteArray &body : bodies) {
        CommandRequest request;
        // Declared afresh for each body, so a message left by an earlier refusal cannot satisfy
        // the check below.
        QString error;
        EXPECT_FALSE(wire::decode(body, &request, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(CatalogueTest, ProvidersAndServerOnlyColumns)
{
    for (const QString &provider : Catalogue::providers())
        EXPECT_NE(Catalogue::tableForProvider(provider), nullptr) << provider.toStdString();
    // The name is given in lower case on purpose: providers are found whatever their case.
    EXPECT_EQ(Catalogue::tableForProvider("dspexambackupans")->name, QStringLiteral("ExamBackupAns"));
    // Backup numbers and row ids are never client fields.
    for (const char *table :
         {"ExamBackupChoice", "ExamBackupFill", "ExamBackupAns", "ExamLog", "ExamCourse"}) {
        // The row id column is known to the table definition by name, yet looking that name up
        // among the fields must give null. The assertion on the pointer comes first because the
        // following lines go through it.
        const TableDef *t = Catalogue::table(table);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->hasHiddenRowId());
        EXPECT_EQ(t->field(t->hiddenRowId), nullptr) << table;
    }
    // Widened so the longest values fit: "Block18(待確)" and a blank label with a 50-character answer.
    EXPECT_GE(Catalogue::table("ExamScore")->field("examtype")->width, 11);
    // Both widths count characters: "Block18(待確)" is 7 + 1 + 2 + 1 = 11, and an answer of 50
    // leaves 5 of the 55 for its label.
    EXPECT_GE(Catalogue::table("ExamFillAnswer")->field("Answer")->width, 55);
}

// Rows are written by our own CBOR writer and read item by item: a standard reader must take
// what is written, values at every head size must come back whole, and another writer's forms
// (indefinite lengths, chunked text) must be read too.
TEST(WireMessagesTest, RowsAreStandardCborAndReadBackWhole)
{
    // CBOR gives a text's length in UTF-8 bytes, not in characters: 300 characters of three bytes
    // each and "end" make 903 bytes for 303 characters.
    const QString longText = QString(300, QChar(0x6f84)) + QStringLiteral("end");
    // The numbers sit on both sides of each change of head size: up to 23 fits in the first byte,
    // 24 to 255 takes one more, 256 to 65535 two, 65536 four and 4294967296 eight. A negative n is
    // stored as -1 - n, so -25 becomes 24, the first to need an extra byte. The texts of 23, 24
    // and 70000 characters do the same for lengths.
    const QVector<QVariant> cells{qint64(0),
                                  qint64(23),
                                  qint64(24),
                                  qint64(255),
                                  qint64(256),
                                  qint64(65535),
                                  qint64(65536),
                                  qint64(4294967296),
                                  qint64(-1),
                                  qint64(-25),
                                  qint64(-4294967297),
                                  std::numeric_limits<qint64>::min(),
                                  -0.5,
                                  1e300,
                                  QString(),
                                  QString(23, 'x'),
                                  QString(24, 'y'),
                                  QString(70000, 'z'),
                                  QStringLiteral("考生1"),
                                  longText,
                                  QByteArray(300, '\1'),
                                  QVariant(),
                                  QDateTime(QDate(2026, 12, 21), QTime(23, 59, 59, 999))};
    OpenReply reply;
    // Each field is declared Memo although the cells hold numbers, bytes and times too: the value
    // read must follow the item on the wire, not the field's declared type.
    for (int i = 0; i < cells.size(); ++i)
        reply.fields << FieldDef{QStringLiteral("f%1").arg(i), FieldType::Memo, 0};
    reply.rows = {cells, cells}; // the second row's texts come from the first's
    const QByteArray body = wire::encode(reply);

    const QCborArray standard = QCborValue::fromCbor(body).toMap().value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(standard.size(), 2);
    OpenReply back;
    QString error;
    ASSERT_TRUE(wire::decode(body, &back, &error)) << error.toStdString();
    ASSERT_EQ(back.rows.size(), 2);
    for (int i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(standard.at(0).toArray().at(i), toCbor(cells[i])) << i;
        // The second row is the one checked, as its texts are those shared with the first; the
        // standard reader's check above takes the first row.
        EXPECT_EQ(back.rows[1][i], cells[i]) << i;
        // Keeps an empty text apart from a null: QString() makes a valid variant and QVariant() an
        // invalid one, and each must come back as it was.
        EXPECT_EQ(back.rows[1][i].isValid(), cells[i].isValid()) << i;
    }

    // Indefinite-length containers and text in two chunks: {"fields": [...], "rows": [["ab"]]}.
    const QByteArray fieldList =
        QCborValue(QCborArray{QCborMap{{"name", "a"}, {"type", "text"}, {"width", 2}}}).toCbor();
    // Here bf opens a map, each 9f an array and 7f a text, all without a length; 61 heads a chunk
    // of one byte. The four ff bytes close the text, the row, the rows and the map, in that order.
    // The literals are split where a hex digit follows an escape, since "\x66fields" would take
    // the f into the number.
    const QByteArray other = QByteArray("\xbf\x66"
                                        "fields") +
                             fieldList +
                             QByteArray("\x64rows\x9f\x9f\x7f\x61"
                                        "a\x61"
                                        "b\xff\xff\xff\xff");
    ASSERT_TRUE(wire::decode(other, &back, &error)) << error.toStdString();
    ASSERT_EQ(back.rows.size(), 1);
    EXPECT_EQ(back.rows[0][0], QVariant(QStringLiteral("ab")));
}

TEST(WireMessagesTest, MalformedRowsAreRefusedWithAMessage)
{
    OpenReply reply;
    reply.fields = {{"a", FieldType::Integer, 0}, {"b", FieldType::Text, 5}};
    reply.rows = {{qint64(1), QStringLiteral("x")}};
    const QByteArray good = wire::encode(reply);
    // A single column, so a row of exactly one cell would fit; the hand-made bodies below depart
    // from that.
    const QByteArray fields =
        QCborValue(QCborArray{QCborMap{{"name", "a"}, {"type", "integer"}, {"width", 0}}}).toCbor();
    // The first byte, a1 to a3, counts the map's pairs; 81 is an array of one item and 80 an empty
    // one. The fifth body announces a text of 2^63 - 1 bytes and then ends, so the length must not
    // be believed. The sixth gives two row ids for one row.
    const QByteArray bodies[] = {
        good.left(good.size() - 1), // cut short
        QByteArray("\xa2\x64rows\x80\x66"
                   "fields") +
            fields, // rows before fields
        QByteArray("\xa2\x66"
                   "fields") +
            fields + "\x64rows\x81\x82\x01\x02", // a row too long
        QByteArray("\xa2\x66"
                   "fields") +
            fields + "\x64rows\x81\x80", // a row too short
        QByteArray("\xa2\x66"
                   "fields") +
            fields + "\x64rows\x81\x81\x7b\x7f\xff\xff\xff\xff\xff\xff\xff",
        QByteArray("\xa3\x66"
                   "fields") +
            fields + "\x64rows\x81\x81\x01\x66rowIds\x82\x01\x02",
        QByteArray("\xa1\x66"
                   "fields") +
            fields, // no rows
    };
    for (const QByteArray &body : bodies) {
        OpenReply back;
        QString error;
        // The body is printed in hex on failure, as that is the only thing that tells which case
        // it was.
        EXPECT_FALSE(wire::decode(body, &back, &error)) << body.toHex().toStdString();
        EXPECT_FALSE(error.isEmpty()) << body.toHex().toStdString();
    }
}

// Requests are read item by item: keys in any order, unknown keys passed over, chunked strings
// joined; the values come out as the value tree gives them.
TEST(WireMessagesTest, RequestsAreReadItemByItemInAnyOrder)
{
    const QDateTime wall(QDate(2027, 1, 4), QTime(9, 0, 0, 5));
    // The unknown key holds an array, so passing over it means skipping a whole nested item. The
    // value stands before its name, as QCborMap keeps the order of insertion.
    QCborMap param{{QStringLiteral("extra"), QCborArray{1, 2}},
                   {QStringLiteral("value"), QCborValue(QDateTime(wall.date(), wall.time(), Qt::UTC))},
                   {QStringLiteral("name"), QStringLiteral("Q1")}};
    // The parameters come first and the provider last, so nothing may depend on having read the
    // provider or command already.
    const QCborMap command{
        {QStringLiteral("params"), QCborArray{param}},
        {QStringLiteral("command"), QStringLiteral("Select * from ExamLog where Examid = :Q1")},
        {QStringLiteral("provider"), QStringLiteral("DSPExamLog")}};
    CommandRequest read;
    QString error;
    ASSERT_TRUE(wire::decode(QCborValue(command).toCbor(), &read, &error)) << error.toStdString();
    EXPECT_EQ(read.provider, QStringLiteral("DSPExamLog"));
    ASSERT_EQ(read.params.size(), 1);
    // The time was sent marked as UTC, yet it must equal the local wall time of 09:00:00.005: the
    // clock's figures are kept and no zone shift is applied.
    EXPECT_EQ(read.params[0].value, QVariant(wall));

    // A string in chunks (indefinite length), as another writer may send it.
    QByteArray chunked = QByteArray::fromHex("a2") + QCborValue(QStringLiteral("provider")).toCbor() +
                         QByteArray::fromHex("7f") + QCborValue(QStringLiteral("DSP")).toCbor() +
                         QCborValue(QStringLiteral("ExamLog")).toCbor() + QByteArray::fromHex("ff") +
                         QCborValue(QStringLiteral("command")).toCbor() +
                         QCborValue(QStringLiteral("x")).toCbor();
    // The text opened by 7f arrives as "DSP" and "ExamLog" and ends at ff. This body has no params
    // key, which a command may leave out.
    ASSERT_TRUE(wire::decode(chunked, &read, &error)) << error.toStdString();
    EXPECT_EQ(read.provider, QStringLiteral("DSPExamLog"));

    // One command with a parameter and one without, so that a parameter list given to the wrong
    // command would show.
    const OpenBatchRequest batch{
        {CommandRequest{"DSPExamLog", "a", {{"Q1", 9}}}, CommandRequest{"DSPExamClick", "b", {}}}};
    OpenBatchRequest batchBack;
    ASSERT_TRUE(wire::decode(wire::encode(batch), &batchBack, &error)) << error.toStdString();
    ASSERT_EQ(batchBack.opens.size(), 2);
    EXPECT_EQ(batchBack.opens[1].provider, QStringLiteral("DSPExamClick"));
    EXPECT_EQ(batchBack.opens[0].params[0].value, QVariant(qint64(9)));
}

TEST(WireMessagesTest, MalformedRequestsAreRefusedWithAMessage)
{
    const auto cbor = [](const QCborMap &map) { return QCborValue(map).toCbor(); };
    // A change with its kind and both value maps; the cases below spoil one of these parts or
    // another. Both maps must be present even when empty, and a delete is no exception.
    const QCborMap change{{QStringLiteral("kind"), QStringLiteral("insert")},
                          {QStringLiteral("old"), QCborMap()},
                          {QStringLiteral("new"), QCborMap()}};
    // The label is printed when a case fails, so a new case needs one that names its fault.
    const struct
    {
        const char *what;
        QByteArray body;
    } applies[] = {
        {"no changes", cbor({{QStringLiteral("provider"), QStringLiteral("p")}})},
        {"no provider", cbor({{QStringLiteral("changes"), QCborArray{change}}})},
        {"a change of no kind", cbor({{QStringLiteral("provider"), QStringLiteral("p")},
                                      {QStringLiteral("changes"),
                                       QCborArray{QCborMap{{QStringLiteral("kind"), QStringLiteral("upsert")},
                                                           {QStringLiteral("old"), QCborMap()},
                                                           {QStringLiteral("new"), QCborMap()}}}}})},
        {"a change without new values",
         cbor({{QStringLiteral("provider"), QStringLiteral("p")},
               {QStringLiteral("changes"),
                QCborArray{QCborMap{{QStringLiteral("kind"), QStringLiteral("delete")},
                                    {QStringLiteral("old"), QCborMap()}}}}})},
        {"a row id that is text",
         cbor({{QStringLiteral("provider"), QStringLiteral("p")},
               {QStringLiteral("changes"),
                QCborArray{QCborMap{{QStringLiteral("kind"), QStringLiteral("delete")},
                                    {QStringLiteral("rowId"), QStringLiteral("7")},
                                    {QStringLiteral("old"), QCborMap()},
                                    {QStringLiteral("new"), QCborMap()}}}}})},
        {"cut short", wire::encode(ApplyRequest{"p", "c", 0, {Change{}}}).chopped(2)},
    };
    for (const auto &c : applies) {
        ApplyRequest request;
        QString error;
        EXPECT_FALSE(wire::decode(c.body, &request, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    // A batch must have its opens, so the empty map is refused; so are a number in place of a
    // command and a body that lacks its last byte.
    for (const QByteArray &body :
         {cbor({}), cbor({{QStringLiteral("opens"), QCborArray{1}}}),
          wire::encode(OpenBatchRequest{{CommandRequest{"p", "c", {}}}}).chopped(1)}) {
        OpenBatchRequest request;
        QString error;
        EXPECT_FALSE(wire::decode(body, &request, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// A batch's reply is the single replies in a row: each part reads back as an /open reply.
TEST(WireMessagesTest, BatchRepliesSplitIntoOpenReplies)
{
    // Only the second reply has row ids, and the two differ in their fields, so a part that took
    // anything from its neighbour would be noticed.
    OpenReply first, second;
    first.fields = {{"id", FieldType::Integer, 0}};
    first.rows = {{qint64(1)}, {qint64(2)}};
    second.fields = {{"question", FieldType::Memo, 0}};
    second.rows = {{QStringLiteral("第一題")}};
    second.rowIds = {5};
    QVector<QByteArray> parts;
    QString error;
    ASSERT_TRUE(wire::splitOpenBatchReply(
        wire::encodeOpenBatchReply({wire::encode(first), wire::encode(second)}), &parts, &error))
        << error.toStdString();
    ASSERT_EQ(parts.size(), 2);
    OpenReply back;
    ASSERT_TRUE(wire::decode(parts[1], &back, &error)) << error.toStdString();
    EXPECT_EQ(back.rows, second.rows);
    EXPECT_EQ(back.rowIds, second.rowIds);
    // Compared byte for byte: a part is the very encoding that went in, so it can be handed to the
    // reader of single replies as it stands.
    EXPECT_EQ(parts[0], wire::encode(first));
    // Without its last byte the batch must be refused as a whole, even though it holds just one
    // reply.
    EXPECT_FALSE(wire::splitOpenBatchReply(wire::encodeOpenBatchReply({wire::encode(first)}).chopped(1),
                                           &parts, &error));
}
