#pragma once

#include "mail/MailTransport.h"

#include <chrono>

namespace xumexam {

class Settings;

// Mail over SMTP with TLS from the first byte to the configured mail host (port 465 unless
// mail/port says otherwise), logged in with the mail account and sent from the configured sender
// under the name "ZOTA". The server's certificate must verify against mail/caFile when that is
// set, else against the system's store.
class SmtpMailTransport : public MailTransport
{
public:
    static const QString SenderName;
    // Connecting includes the TLS handshake; the total bounds the whole exchange.
    static constexpr std::chrono::milliseconds DefaultConnectTimeout{6000};
    static constexpr std::chrono::milliseconds DefaultTotalTimeout{30000};

    // The settings are read at every send.
    explicit SmtpMailTransport(const Settings &settings,
                               std::chrono::milliseconds connectTimeout = DefaultConnectTimeout,
                               std::chrono::milliseconds totalTimeout = DefaultTotalTimeout);

    bool send(const MailMessage &message, QString *error) override;

private:
    const Settings &m_settings;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_totalTimeout;
};

} // namespace xumexam
