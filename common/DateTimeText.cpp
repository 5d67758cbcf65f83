/*
 * Reads date-times by trying ISO 8601 first and fixed patterns after it, and writes them in one
 * set form.
 */
#include "DateTimeText.h"

#include "WireValue.h"

namespace xumexam {

QDateTime dateTimeFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDateTime value = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    // Validity is tested before each attempt, so the first reading that succeeds is kept.
    for (const char *format :
         {"yyyy/M/d H:mm:ss", "yyyy/M/d H:mm", "yyyy/M/d", "yyyy-M-d H:mm:ss", "yyyy-M-d H:mm", "yyyy-M-d"}) {
        if (value.isValid())
            break;
        value = QDateTime::fromString(trimmed, QLatin1String(format));
    }
    return wallClock(value);
}

QString dateTimeText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

} // namespace xumexam
