/*
 * Saves a byte array through QSaveFile, with a message for each failure.
 */
#include "documents/DocumentFile.h"

#include <QSaveFile>

namespace xumexam::DocumentFile {

bool save(const QString &path, const QByteArray &content, QString *error)
{
    if (path.isEmpty()) {
        *error = QStringLiteral("no file name for the document");
        return false;
    }
    QSaveFile file(path);
    // A short write skips commit(), so QSaveFile's destructor drops the temporary file and the
    // target stays untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        *error = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace xumexam::DocumentFile
