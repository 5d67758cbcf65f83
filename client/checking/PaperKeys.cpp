/*
 * Lays out answer keys as numbered text, five to a line, and turns a typed version into a number.
 */
#include "PaperKeys.h"

#include "PaperVersion.h"
#include "text/Trim.h"

namespace PaperKeys {

QStringList lines(const QStringList &keys)
{
    QStringList result;
    QString line;
    for (int k = 1; k <= keys.size(); ++k) {
        line += QStringLiteral("%1. %2  ").arg(k).arg(keys.at(k - 1));
        if (k % 5 == 0) {
            result << line;
            line.clear();
        }
    }
    // Seven keys leave entries 6 and 7 for this line; no keys at all give one empty line.
    result << line;
    return result;
}

int version(const QString &typed)
{
    bool ok = false;
    const int value = xumexam::Trim(typed).toInt(&ok);
    return ok && PaperVersion::isVersion(value) ? value : 0;
}

} // namespace PaperKeys
