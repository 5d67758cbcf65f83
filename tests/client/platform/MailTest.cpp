/*
 * Checks outgoing mail in two stages. First the encoders and the message builder run on their own,
 * with expected bytes worked out by hand. Then whole messages go through SmtpMailTransport to a
 * local test peer, which hands back what it received, split into envelope, headers and decoded
 * parts. The failure test changes one account value at a time and expects a fitting error message
 * in limited time.
 */
#include "mail/EncodedWord.h"
#include "mail/MailCharset.h"
#include "mail/MimeMessage.h"
#include "mail/QuotedPrintable.h"
#include "mail/SmtpMailTransport.h"
#include "SmtpTestPeer.h"
#include "text/CodePage.h"

#include <functional>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace xumexam;
using namespace xumexam::test;
using namespace std::chrono_literals;

namespace {

// The peer is started with this name and password, and account() gives the same pair to the
// transport, so login works unless a test changes one of them.
const QString Account = QStringLiteral("examoffice");
const QString AccountPassword = QStringLiteral("mail-Secret-77");
const QString Sender = QStringLiteral("examoffice@localhost");
const QString Recipient = QStringLiteral("s1100234@localhost");

// gtest prints a std::string as readable text when a comparison fails.
std::string text(const QString &value)
{
    return value.toStdString();
}

// A loopback port of our own: listening, connections wait there unanswered; not listening, the
// port is left with nothing behind it.
class LoopbackPort
{
public:
    explicit LoopbackPort(bool listening) : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        // The zeroed address leaves the port at 0, which lets the system choose a free one.
        // getsockname then reads back which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // m_port is set when all the steps succeed, so a failure in one of them shows as port 0.
        // Nothing calls accept: the kernel completes a connection from the listen backlog, so a
        // client gets connected and then waits in vain.
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
            (!listening || ::listen(m_socket, 4) == 0) &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        // The number stays in m_port after the socket is gone, so connecting to it is refused as
        // long as no other process takes the port.
        if (!listening)
            closeSocket();
    }
    ~LoopbackPort() { closeSocket(); }
    // A copy would close the same descriptor a second time.
    LoopbackPort(const LoopbackPort &) = delete;
    LoopbackPort &operator=(const LoopbackPort &) = delete;

    // 0 when no port could be had.
    int port() const { return m_port; }

private:
    void closeSocket()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        // Marks the socket as closed, so the destructor does not close it again after the
        // constructor did.
        m_socket = -1;
    }

    int m_socket;
    int m_port = 0;
};

// ---- The parts of a mail, without a server.

struct QuotedPrintableCase
{
    const char *name;
    QByteArray data;
    QByteArray encoded;
};

TEST(QuotedPrintableTest, EncodesEscapesAndBreaksLinesAt76)
{
    // The limit of 76 includes the "=" of a soft break. 77 letters therefore become 75 plus "=",
    // and two are left for the next line. After 74 letters the escape "=A4" would end at 77, so
    // the break comes before it and that line is 75 long. In the Big5 case the trail byte of both
    // characters is 5C, a backslash, which passes through unescaped.
    const QByteArray a74(74, 'a');
    const QByteArray a75(75, 'a');
    const QByteArray a76(76, 'a');
    const QuotedPrintableCase cases[] = {
        {"an equals sign is escaped", "1+1=2", "1+1=3D2"},
        {"a line of 76 stays whole", a76, a76},
        {"a longer line breaks softly after 75", a76 + "a", a75 + "=\r\naa"},
        {"an escape is never split by a soft break", a74 + "\xA4\x40", a74 + "=\r\n=A4@"},
        {"a hard line break starts the count again", a75 + "\r\n" + a76, a75 + "\r\n" + a76},
        {"blanks inside a line stay, at its end they are escaped", "a b \r\nc\t", "a b=20\r\nc=09"},
        {"Big5 bytes: lead bytes escaped, trail bytes in ASCII as they are", MailCharset::encode("許功"),
         "=B3\\=A5\\"},
        {"a line feed on its own is data", "a\nb\r", "a=0Ab=0D"},
    };
    for (const QuotedPrintableCase &c : cases)
        EXPECT_EQ(QuotedPrintable::encode(c.data).toStdString(), c.encoded.toStdString()) << c.name;
}

TEST(EncodedWordTest, SubjectsBecomeBig5WordsSplitBetweenCharacters)
{
    // The two characters are the four Big5 bytes B1 4B BD 58, which give eight base64 characters,
    // two of them padding.
    EXPECT_EQ(EncodedWord::encode(QStringLiteral("密碼")).toStdString(), "=?Big5?B?sUu9WA==?=");

    // The leading letter puts every double-byte character on an odd offset.
    const QString subject = QStringLiteral("A") + QString(30, QChar(0x6E2C)) + QStringLiteral("-測驗通知");
    // In Big5 the subject takes 1 + 60 + 1 + 8 = 70 bytes, or 96 base64 characters. That cannot
    // fit into one line of 76, so it has to be folded.
    const QByteArray folded = EncodedWord::encode(subject);
    const QByteArrayList lines = folded.split('\n');
    ASSERT_GT(lines.size(), 1);
    const CodePage big5(QStringLiteral("CP950"));
    // A continuation line begins with a blank, and splitting at the line feed leaves a carriage
    // return at the end.
    const QRegularExpression word(QStringLiteral("^ ?=\\?Big5\\?B\\?([A-Za-z0-9+/=]+)\\?=\r?$"));
    QString decoded;
    for (const QByteArray &line : lines) {
        // The nine characters of the header name are added to the continuation lines too, which is
        // stricter there than the limit asks.
        EXPECT_LE(QByteArray("Subject: ").size() + line.trimmed().size(), QuotedPrintable::MaxLineLength);
        const QRegularExpressionMatch match = word.match(QString::fromLatin1(line));
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        // Each word is decoded on its own. Joining the bytes first would hide a character cut in
        // half between two words.
        const QString piece = big5.toUnicode(QByteArray::fromBase64(match.captured(1).toLatin1()));
        EXPECT_FALSE(piece.contains(QChar::ReplacementCharacter)) << line.toStdString();
        decoded += piece;
    }
    EXPECT_EQ(text(decoded), text(subject));
}

TEST(MimeMessageTest, RefusesWhatWouldBreakOutOfItsHeader)
{
    struct Case
    {
        const char *name;
        // The sender is passed beside the message because it comes from the account and is not
        // part of MailMessage.
        void (*spoil)(MailMessage &, QString &sender);
    };
    const Case cases[] = {
        {"a recipient adding a header",
         [](MailMessage &m, QString &) { m.recipient = QStringLiteral("a@localhost\r\nBcc: b@localhost"); }},
        {"a recipient with a display name",
         [](MailMessage &m, QString &) { m.recipient = QStringLiteral("Student <a@localhost>"); }},
        {"no recipient", [](MailMessage &m, QString &) { m.recipient.clear(); }},
        {"no sender configured", [](MailMessage &, QString &sender) { sender.clear(); }},
        {"a content type adding a header",
         [](MailMessage &m, QString &) { m.contentType = QStringLiteral("Text/html\r\nX-Extra: 1"); }},
        {"an attachment name with a quote",
         [](MailMessage &m, QString &) {
             m.attachments = {{QStringLiteral("a\".pdf"), QStringLiteral("Application/octet-stream"), "x"}};
         }},
        {"an attachment without a content type",
         [](MailMessage &m, QString &) {
             m.attachments = {{QStringLiteral("a.pdf"), QString(), "x"}};
         }},
    };
    for (const Case &c : cases) {
        // Built afresh for each case, with values like those the peer accepts in the tests further
        // down, so a refusal is due to the one value that spoil changes.
        MailMessage message;
        message.recipient = Recipient;
        message.subject = QStringLiteral("通知");
        message.bodyLines = {QStringLiteral("line")};
        QString sender = Sender;
        c.spoil(message, sender);
        QByteArray content;
        QString error;
        EXPECT_FALSE(MimeMessage::build(message, SmtpMailTransport::SenderName, sender,
                                        QDateTime::currentDateTime(), &content, &error))
            << c.name;
        // A refusal has to give a reason and leave no partly built message in content.
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(content.isEmpty()) << c.name;
    }
}

// ---- Through a real mail server.

class MailTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without a server.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_peer.start(Account, AccountPassword, &error)) << text(error);
    }

    // Valid once SetUp has started the peer, because the port is known from then on. The last
    // value is the file that vouches for the peer's certificate. The failure test clears it to
    // have the connection refused.
    SmtpAccount account() const
    {
        return {QStringLiteral("127.0.0.1"), m_peer.port(), Account, AccountPassword, Sender,
                m_peer.certificateFile()};
    }

    // Leaves contentType at its default, which arrives as text/html; a test that wants another
    // type sets it afterwards.
    static MailMessage messageWith(const QStringList &lines)
    {
        MailMessage message;
        message.recipient = Recipient;
        message.subject = QStringLiteral("澄嵐大電腦考試測驗系統--密碼通知");
        message.bodyLines = lines;
        return message;
    }

    SmtpTestPeer m_peer;
};

// The text part as the reader gets it, its line breaks as plain line feeds.
QString readerText(const ReceivedMailPart &part)
{
    QString value = part.text;
    return value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

TEST_F(MailTest, AMailArrivesFromZotaInBig5QuotedPrintableWithExactlyItsLines)
{
    SmtpMailTransport transport(account());
    // Lines that are easy to damage on the way: doubled blanks, a line of blanks alone, characters
    // whose second Big5 byte is a backslash, and one line too long to travel without soft breaks.
    const QStringList lines = {
        QStringLiteral("<Html>"),
        QStringLiteral("<p>  </p>"),
        QStringLiteral("<p>許功蓋 你好: </p>"),
        QStringLiteral("<p><b>你的新密碼為: <font  size=\"4\" color=\"red\">482913</font></b></p>"),
        QStringLiteral("<br>並請即刻至電腦測驗系統更改為 8 字元以上之長密碼。並請即刻至電腦測驗系統更改為 8 "
                       "字元以上之長密碼。</br>"),
        QStringLiteral("  "),
        QStringLiteral("</Html>"),
    };
    QString error;
    ASSERT_TRUE(transport.send(messageWith(lines), &error)) << text(error);

    const QVector<ReceivedMail> mails = m_peer.receivedMail();
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail &mail = mails.first();
    // The envelope carries the bare address, while the From header adds the display name.
    EXPECT_EQ(text(mail.mailFrom), text(Sender));
    EXPECT_EQ(mail.recipients, QStringList{Recipient});
    EXPECT_EQ(text(mail.from), text(QStringLiteral("ZOTA <") + Sender + QStringLiteral(">")));
    EXPECT_EQ(text(mail.to), text(Recipient));
    EXPECT_EQ(text(mail.subject), "澄嵐大電腦考試測驗系統--密碼通知");
    ASSERT_EQ(mail.parts.size(), 1);
    const ReceivedMailPart &body = mail.parts.first();
    EXPECT_EQ(text(body.contentType), "text/html");
    EXPECT_EQ(text(body.charset), "big5");
    EXPECT_EQ(text(body.transferEncoding), "quoted-printable");
    // The last line ends with a line break like the others, hence the extra line feed after the
    // join.
    EXPECT_EQ(text(readerText(body)), text(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')));
    // This looks at the raw content, headers included, since the decoded text no longer shows
    // where lines were folded.
    for (const QByteArray &line : mail.content.split('\n'))
        EXPECT_LE(line.size(), QuotedPrintable::MaxLineLength + 1) << line.toStdString(); // with its CR
}

TEST_F(MailTest, AttachmentsTravelInBase64AfterTheBody)
{
    SmtpMailTransport transport(account());
    MailMessage message =
        messageWith({QStringLiteral("附件為你的 內科-練習1 國考練習考試核對試卷電子檔，請查收!")});
    message.contentType = QStringLiteral("text/plain");
    // 7 and 256 share no factor, so i * 7 cut down to a byte takes all 256 values in the first 256
    // rounds, zero bytes and line breaks among them. Damage by any text conversion would show in
    // the comparison below.
    QByteArray paper;
    for (int i = 0; i < 1000; ++i)
        paper += char(i * 7);
    message.attachments = {
        {QStringLiteral("1100234Exampaper.pdf"), QStringLiteral("Application/octet-stream"), paper}};
    QString error;
    ASSERT_TRUE(transport.send(message, &error)) << text(error);

    const QVector<ReceivedMail> mails = m_peer.receivedMail();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(text(mails.first().contentType), "multipart/mixed");
    ASSERT_EQ(mails.first().parts.size(), 2);
    const ReceivedMailPart &body = mails.first().parts.at(0);
    EXPECT_EQ(text(body.contentType), "text/plain");
    EXPECT_EQ(text(body.charset), "big5");
    EXPECT_EQ(text(readerText(body)), text(message.bodyLines.first() + QLatin1Char('\n')));
    const ReceivedMailPart &attachment = mails.first().parts.at(1);
    // Reads back in lower case, although the message gave it with a capital.
    EXPECT_EQ(text(attachment.contentType), "application/octet-stream");
    EXPECT_EQ(text(attachment.transferEncoding), "base64");
    EXPECT_EQ(text(attachment.fileName), "1100234Exampaper.pdf");
    EXPECT_EQ(attachment.data, paper);
}

TEST_F(MailTest, EveryFailureComesBackWithAMessageWithinTheTimeLimits)
{
    // The silent one connects, but its TLS handshake can only run out of time.
    const LoopbackPort silent(true);
    // The constructor has closed this socket already; the object just keeps the port number for
    // the case below.
    const LoopbackPort closed(false);
    ASSERT_NE(silent.port(), 0);
    ASSERT_NE(closed.port(), 0);

    struct Case
    {
        const char *name;
        // A std::function and not a plain function pointer, because two of the cases capture a
        // port.
        std::function<void(SmtpAccount &)> change;
        const char *expectedInMessage;
    };
    const Case cases[] = {
        {"a certificate nobody vouches for", [](SmtpAccount &a) { a.caFile.clear(); }, "certificate"},
        {"a wrong password", [](SmtpAccount &a) { a.password = QStringLiteral("not-the-password"); },
         "login denied"},
        {"nobody listening", [&](SmtpAccount &a) { a.port = closed.port(); }, "connect"},
        {"a server that never answers", [&](SmtpAccount &a) { a.port = silent.port(); }, "timeout"},
    };
    for (const Case &c : cases) {
        // A new copy for each case, so that the changes do not add up.
        SmtpAccount changed = account();
        c.change(changed);
        // A connection that hangs ends at the connect limit, well before the total one.
        SmtpMailTransport transport(changed, 1000ms, 3000ms);
        QString error;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(transport.send(messageWith({QStringLiteral("line")}), &error)) << c.name;
        // 2500 ms lies between the connect limit of 1000 and the total limit of 3000. A silent
        // server that was given up only at the total limit would fail here.
        EXPECT_LT(clock.elapsed(), 2500) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.expectedInMessage), Qt::CaseInsensitive))
            << c.name << ": " << text(error);
        // The message may be shown to a user, so neither the real password nor the wrong one may
        // appear in it.
        EXPECT_FALSE(error.contains(AccountPassword)) << c.name;
        EXPECT_FALSE(error.contains(QStringLiteral("not-the-password"))) << c.name;
    }
    // Not one of the attempts may have got as far as delivering a mail.
    EXPECT_TRUE(m_peer.receivedMail().isEmpty());
}

} // namespace
