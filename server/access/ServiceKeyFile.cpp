/*
 * Reads the key as UTF-8 from the file's first line, trimmed, and returns false with a message
 * when the file cannot be opened or the key is too short.
 */
#include "ServiceKeyFile.h"

#include <QFile>

namespace xumexam::ServiceKeyFile {

bool read(const QString &path, QString *key, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the service key file %1").arg(path);
        return false;
    }
    *key = QString::fromUtf8(file.readLine()).trimmed();
    // A short key could be guessed.
    if (key->size() < 32) {
        *error = QStringLiteral("the service key in %1 is shorter than 32 characters").arg(path);
        return false;
    }
    return true;
}

} // namespace xumexam::ServiceKeyFile
