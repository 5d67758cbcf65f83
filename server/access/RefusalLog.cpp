/*
 * Builds one line of text per refused call and writes it to stderr whole, also when several
 * threads refuse at once.
 */
#include "RefusalLog.h"

#include "Session.h"

#include <cstdio>
#include <QDateTime>

namespace xumexam {

void RefusalLog::write(const QString &address, const Session &session, const QString &statement,
                       const QString &reason)
{
    const QString who = session.isOpen()
                            ? QStringLiteral("user %1 role %2")
                                  .arg(session.userId.isEmpty() ? QStringLiteral("-") : session.userId)
                                  .arg(session.role)
                            : QStringLiteral("no session");
    QString line =
        QStringLiteral("%1 refused %2 %3: %4: %5")
            .arg(QDateTime::currentDateTime().toString(Qt::ISODate), address, who, statement, reason);
    // The statement name can come from the client; with its line breaks turned into spaces it
    // cannot start a line of its own.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QByteArray bytes = line.toUtf8() + '\n';
    // The line is complete before the lock is taken, so threads wait only for the output itself.
    std::lock_guard<std::mutex> lock(m_mutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace xumexam
