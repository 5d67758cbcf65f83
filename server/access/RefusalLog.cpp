#include "RefusalLog.h"

#include "Session.h"

#include <cstdio>
#include <mutex>
#include <QDateTime>

namespace xumexam {

void writeEventLine(const QString &text)
{
    static std::mutex mutex;
    QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QByteArray bytes = line.toUtf8() + '\n';
    std::lock_guard<std::mutex> lock(mutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void RefusalLog::write(const QString &address, const Session &session, const QString &statement,
                       const QString &reason)
{
    const QString who = session.isOpen()
                            ? QStringLiteral("user %1 role %2")
                                  .arg(session.userId.isEmpty() ? QStringLiteral("-") : session.userId)
                                  .arg(session.role)
                            : QStringLiteral("no session");
    writeEventLine(QStringLiteral("refused %1 %2: %3: %4").arg(address, who, statement, reason));
}

} // namespace xumexam
