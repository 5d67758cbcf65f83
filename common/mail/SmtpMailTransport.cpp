#include "mail/SmtpMailTransport.h"

#include "mail/MimeMessage.h"

#include <cstring>
#include <memory>
#include <QDateTime>
#include <QUrl>

#include <curl/curl.h>

namespace xumexam {

namespace {

struct Upload
{
    const QByteArray &content;
    qsizetype offset = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *userData)
{
    auto *upload = static_cast<Upload *>(userData);
    const size_t length = qMin(size * count, size_t(upload->content.size() - upload->offset));
    std::memcpy(buffer, upload->content.constData() + upload->offset, length);
    upload->offset += qsizetype(length);
    return length;
}

// Once per process, before the first handle; curl_easy_init would do it too, but not thread-safely.
bool curlReady()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

} // namespace

const QString SmtpMailTransport::SenderName = QStringLiteral("ZOTA");

SmtpMailTransport::SmtpMailTransport(SmtpAccount account, std::chrono::milliseconds connectTimeout,
                                     std::chrono::milliseconds totalTimeout)
    : m_account(std::move(account)), m_connectTimeout(connectTimeout), m_totalTimeout(totalTimeout)
{}

bool SmtpMailTransport::send(const MailMessage &message, QString *error)
{
    const QString sender = m_account.sender;
    QByteArray content;
    if (!MimeMessage::build(message, SenderName, sender, QDateTime::currentDateTime(), &content, error))
        return false;
    QUrl server;
    server.setScheme(QStringLiteral("smtps"));
    server.setHost(m_account.host);
    server.setPort(m_account.port);
    if (server.host().isEmpty()) {
        *error = QStringLiteral("no usable mail host is configured");
        return false;
    }

    CurlHandle curl(curlReady() ? curl_easy_init() : nullptr, curl_easy_cleanup);
    if (!curl) {
        *error = QStringLiteral("the mail library could not be started");
        return false;
    }
    CURL *handle = curl.get();
    // curl copies every text option, so the temporaries below may go.
    curl_easy_setopt(handle, CURLOPT_URL, server.toString(QUrl::FullyEncoded).toUtf8().constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const QString caFile = m_account.caFile;
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.toLocal8Bit().constData());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(m_connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(m_totalTimeout.count()));
    const QString user = m_account.user;
    if (!user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, m_account.password.toUtf8().constData());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, ('<' + sender + '>').toLatin1().constData());
    CurlList recipients(curl_slist_append(nullptr, ('<' + message.recipient + '>').toLatin1().constData()),
                        curl_slist_free_all);
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    Upload upload{content};
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(content.size()));
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);

    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        *error =
            QStringLiteral("the mail to %1 was not sent: %2")
                .arg(message.recipient, QString::fromUtf8(detail[0] ? detail : curl_easy_strerror(result)));
        return false;
    }
    return true;
}

} // namespace xumexam
