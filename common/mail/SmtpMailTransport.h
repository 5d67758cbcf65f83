#pragma once

#include "mail/MailTransport.h"

#include <chrono>

namespace xumexam {

// The mail host and the account mail goes out under.
struct SmtpAccount
{
    QString host;
    int port = 465;
    QString user;
    QString password; // never logged or shown
    QString sender;
    QString caFile; // empty: the system's store
};

// Mail over SMTP with TLS from the first byte to the account's host, logged in with the account
// and sent from its sender under the name "ZOTA". The mail host's certificate must verify against
// the account's caFile when that is set, else against the system's store.
class SmtpMailTransport : public MailTransport
{
public:
    static const QString SenderName;
    // Connecting includes the TLS handshake; the total bounds the whole exchange.
    static constexpr std::chrono::milliseconds DefaultConnectTimeout{6000};
    static constexpr std::chrono::milliseconds DefaultTotalTimeout{30000};

    explicit SmtpMailTransport(SmtpAccount account,
                               std::chrono::milliseconds connectTimeout = DefaultConnectTimeout,
                               std::chrono::milliseconds totalTimeout = DefaultTotalTimeout);

    bool send(const MailMessage &message, QString *error) override;

private:
    SmtpAccount m_account;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_totalTimeout;
};

} // namespace xumexam
