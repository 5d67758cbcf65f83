/*
 * Runs a Python mail server as a child process for a test and reads back the mails it has stored.
 * Starting it makes the folder and certificate, launches the script and waits for the line that
 * tells its port. From then on the two sides share only the temporary folder: the script gets its
 * path, and received mails are parsed from the JSON files in it.
 */
#include "SmtpTestPeer.h"

#include "TestCertificate.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace xumexam::test {

namespace {

// The script lies beside this file in the source tree.
QString peerScript()
{
    return QDir(QStringLiteral(XUMEXAM_TEST_SUPPORT_DIR)).filePath(QStringLiteral("smtp_peer.py"));
}

QByteArray base64(const QJsonValue &value)
{
    // Raw bytes travel through JSON as base64 text. A missing value gives an empty array.
    return QByteArray::fromBase64(value.toString().toLatin1());
}

ReceivedMailPart toPart(const QJsonObject &object)
{
    // The values fill ReceivedMailPart by position, so their order must match the order of its
    // fields.
    return {object.value(QStringLiteral("contentType")).toString(),
            object.value(QStringLiteral("charset")).toString(),
            object.value(QStringLiteral("transferEncoding")).toString(),
            object.value(QStringLiteral("fileName")).toString(),
            base64(object.value(QStringLiteral("data"))),
            object.value(QStringLiteral("text")).toString()};
}

ReceivedMail toMail(const QJsonObject &object)
{
    ReceivedMail mail;
    mail.mailFrom = object.value(QStringLiteral("mailFrom")).toString();
    for (const QJsonValue &recipient : object.value(QStringLiteral("recipients")).toArray())
        mail.recipients << recipient.toString();
    // The content is decoded to bytes, not text, so a test sees the message without any charset
    // conversion.
    mail.content = base64(object.value(QStringLiteral("content")));
    mail.subject = object.value(QStringLiteral("subject")).toString();
    mail.from = object.value(QStringLiteral("from")).toString();
    mail.to = object.value(QStringLiteral("to")).toString();
    mail.contentType = object.value(QStringLiteral("contentType")).toString();
    for (const QJsonValue &part : object.value(QStringLiteral("parts")).toArray())
        mail.parts << toPart(part.toObject());
    return mail;
}

} // namespace

SmtpTestPeer::SmtpTestPeer() = default;

SmtpTestPeer::~SmtpTestPeer()
{
    // Runs before the members are destroyed, so the process is stopped before m_dir removes the
    // folder it works in.
    stop();
}

QString SmtpTestPeer::certificateFile() const
{
    return m_dir.filePath(QStringLiteral("peer.crt"));
}

QString SmtpTestPeer::keyFile() const
{
    return m_dir.filePath(QStringLiteral("peer.key"));
}

QString SmtpTestPeer::mailFolder() const
{
    return m_dir.filePath(QStringLiteral("mail"));
}

bool SmtpTestPeer::makeCertificate(QString *error)
{
    return makeTestCertificate(certificateFile(), keyFile(), error);
}

bool SmtpTestPeer::start(const QString &user, const QString &password, QString *error)
{
    if (!m_dir.isValid() || !QDir().mkpath(mailFolder())) {
        *error = QStringLiteral("no folder for the peer");
        return false;
    }
    // The certificate and key must exist before the launch, because the script is given their
    // paths.
    if (!makeCertificate(error))
        return false;
    m_process = std::make_unique<QProcess>();
    // With both channels merged, Python's error messages also end up in output and so in the error
    // text below.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Debian's interpreter, the one its aiosmtpd package is installed for.
    m_process->start(QStringLiteral("/usr/bin/python3"),
                     {peerScript(), QStringLiteral("--certificate"), certificateFile(),
                      QStringLiteral("--key"), keyFile(), QStringLiteral("--folder"), mailFolder(),
                      QStringLiteral("--user"), user, QStringLiteral("--password"), password});
    const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
    QString output;
    QDeadlineTimer deadline(20000);
    // Ends after 20 seconds in all, or sooner if the process exits, so a script that fails at once
    // does not use up the whole wait.
    while (!deadline.hasExpired() && m_process->state() != QProcess::NotRunning) {
        // The wait is at least 1 ms even if the time runs out just after the check above. A false
        // return only leads back to the loop condition, which decides whether to go on.
        if (!m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            continue;
        // Successive reads are joined, so the match can span them and a failed start can report
        // everything printed.
        output += QString::fromUtf8(m_process->readAll());
        const QRegularExpressionMatch match = listening.match(output);
        if (match.hasMatch()) {
            // Until this point m_port keeps its -1, by which ServerMailAccount tells that the peer
            // has not been started.
            m_port = match.captured(1).toInt();
            return true;
        }
    }
    // Picks up what was printed after the last read, such as the final lines of a process that has
    // just exited.
    output += QString::fromUtf8(m_process->readAll());
    *error = QStringLiteral("the SMTP peer did not start: ") + m_process->errorString() + QLatin1Char(' ') +
             output;
    return false;
}

void SmtpTestPeer::stop()
{
    // m_process is null if start was never called or failed before the launch. This check also
    // makes a second stop harmless.
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Asks the process to end and gives it 10 seconds; only then is it killed, with up to 5 more
    // seconds for it to be gone.
    m_process->terminate();
    if (!m_process->waitForFinished(10000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

QVector<ReceivedMail> SmtpTestPeer::receivedMail() const
{
    QVector<ReceivedMail> mails;
    const QDir folder(mailFolder());
    // The folder is read afresh on every call. Sorting is by file name, so the oldest-first order
    // rests on names that sort in order of arrival.
    for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened is left out without an error.
        if (file.open(QIODevice::ReadOnly))
            mails << toMail(QJsonDocument::fromJson(file.readAll()).object());
    }
    return mails;
}

} // namespace xumexam::test
