#pragma once

#include "CurrentScope.h"
#include "mail/MailTransport.h"

#include <functional>
#include <QVector>

namespace xumexam::test {

// The mail transport of a test: keeps every message handed to it, or fails when told to.
// Current while it lives; the transport current before comes back afterwards.
class RecordingMailTransport : public MailTransport
{
public:
    RecordingMailTransport() : m_current(this) {}

    // An empty error lets messages through again.
    void failWith(const QString &error) { m_error = error; }

    // Called with each message as it is handed over, before it is kept or refused.
    std::function<void(const MailMessage &)> onSend;

    bool send(const MailMessage &message, QString *error) override
    {
        if (onSend)
            onSend(message);
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            ++m_failed;
            return false;
        }
        m_sent.append(message);
        return true;
    }

    const QVector<MailMessage> &sent() const { return m_sent; }
    int failedCount() const { return m_failed; }

private:
    QString m_error;
    QVector<MailMessage> m_sent;
    int m_failed = 0;
    CurrentScope<MailTransport> m_current;
};

} // namespace xumexam::test
