/*
 * Calls the server's named methods over the wire and checks their answers: clock and version,
 * saving and fetching a picture, and checking an exam key. The fixture starts the server with a
 * fixed clock start and client version, so those two answers can be compared with constants. The
 * picture and key tests first store rows through the ordinary apply and save calls, then ask the
 * methods about them.
 */
#include "ClientVersion.h"
#include "ServerFixture.h"

#include <QDateTime>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// A tiny 2 x 1 24-bit bitmap file.
QByteArray bitmap()
{
    QByteArray bmp =
        QByteArray::fromHex("424d3e000000000000003600000028000000020000000100000001001800000000000800000013"
                            "0b0000130b00000000000000000000");
    bmp += QByteArray::fromHex("0000ffffffff0000");
    return bmp;
}

class ServerMethodsTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The server must be started with these options before a test calls it; the expected
        // values in ClockAndVersion repeat them.
        startServer({"--clock-start", "2024-01-15T08:30:00", "--client-version", "4.06"});
    }
};

TEST_P(ServerMethodsTest, ClockAndVersion)
{
    const auto time = client->call(QStringLiteral("TServerMethods1.GetServerTime"),
                                   {QCborValue(QDateTime::currentDateTimeUtc())});
    ASSERT_TRUE(time.ok()) << time.error.message.toStdString();
    const QDateTime serverNow = time.reply.toDateTime().toUTC();
    const QDateTime pinned = QDateTime::fromString("2024-01-15T08:30:00Z", Qt::ISODate);
    // The clock starts at the pinned time and may run on while the test works, so a window of 60
    // seconds is accepted. An answer taken from the machine's real clock would fall outside it.
    EXPECT_GE(serverNow, pinned);
    EXPECT_LT(serverNow, pinned.addSecs(60));

    const auto version = client->call(QStringLiteral("TServerMethods1.GetVersion"), {ClientVersion});
    ASSERT_TRUE(version.ok());
    EXPECT_EQ(version.reply.toString(), QStringLiteral("4.06"));

    // Names match in any case; the argument count is checked before the method runs.
    const auto anyCase = client->call(QStringLiteral("tservermethods1.GETVERSION"), {ClientVersion});
    ASSERT_TRUE(anyCase.ok()) << anyCase.error.message.toStdString();
    EXPECT_EQ(anyCase.reply.toString(), QStringLiteral("4.06"));
    const auto noArgument = client->call(QStringLiteral("TServerMethods1.GetVersion"), {});
    EXPECT_EQ(noArgument.status, 400);
    EXPECT_EQ(noArgument.error.code, QStringLiteral("bad-parameter"));
}

TEST_P(ServerMethodsTest, PictureRoundTripAndQuestionBankCode)
{
    QVariantMap picture{{"examid", 4}, {"image", bitmap()}, {"CFAcategory", 2}, {"imagecode", 777}};
    const auto saved = client->call(QStringLiteral("TServerMethods1.SaveExamPicture"),
                                    {wire::changesToCbor({WireTestClient::insert(picture)})});
    ASSERT_TRUE(saved.ok()) << saved.error.message.toStdString();
    EXPECT_TRUE(saved.reply.toBool());

    // Saving answers only true or false, so the row's id has to be looked up by the two numbers it
    // was saved with.
    const auto found = client->open(
        QStringLiteral("ExamImageProvider"),
        QStringLiteral("Select top 1 * from ExamImage where (Examid = :Q1) and (ImageCode = :Q2)"),
        {{"Q1", 4}, {"Q2", 777}});
    ASSERT_TRUE(found.ok() && found.reply.rows.size() == 1) << found.error.message.toStdString();
    // Takes the first column of the only row as the id, which the method below expects as its
    // argument.
    const qint64 id = found.reply.rows[0][0].toLongLong();

    const auto image = client->call(QStringLiteral("TServerMethods1.GetExamimageid"), {id});
    ASSERT_TRUE(image.ok()) << image.error.message.toStdString();
    EXPECT_EQ(image.reply.toByteArray(), bitmap());
    // An id without a picture is a successful call with a null answer, not an error.
    const auto none = client->call(QStringLiteral("TServerMethods1.GetExamimageid"), {id + 1000});
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.reply.isNull());

    auto exam = client->apply(QStringLiteral("XumexamidProvider"),
                              {WireTestClient::insert({{"ExamComKey", 482913}})});
    ASSERT_TRUE(exam.ok() && exam.reply.committed);
    // Blanks around the number are ignored, so " 482913 " passes, while a key one higher, an empty
    // text, zero and letters all fail. A rejected key still gives a successful call; only the
    // number in the reply tells the two apart, with 0 for no.
    const struct
    {
        const char *key;
        bool accepted;
    } keys[] = {{"482913", true}, {" 482913 ", true}, {"482914", false},
                {"", false},      {"0", false},       {"abc", false}};
    for (const auto &k : keys) {
        const auto answer =
            client->call(QStringLiteral("TServerMethods1.CheckExamComKey"), {QString::fromLatin1(k.key)});
        ASSERT_TRUE(answer.ok()) << k.key;
        EXPECT_EQ(answer.reply.toInteger() != 0, k.accepted) << k.key;
    }
}

XUMEXAM_ON_BOTH_BACKENDS(ServerMethodsTest);

} // namespace
