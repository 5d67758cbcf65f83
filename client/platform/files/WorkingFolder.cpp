/*
 * Fixes an absolute base folder at construction, so later changes of the current directory do not
 * move it, and joins checked names to it as text without touching the disk.
 */
#include "files/WorkingFolder.h"

#include <QDir>

namespace xumexam {

WorkingFolder::WorkingFolder(const QString &folder)
    : m_path(QDir(folder.isEmpty() ? QDir::currentPath() : folder).absolutePath())
{}

QString WorkingFolder::filePath(const QString &name) const
{
    return nestedPath({name});
}

// One refused name empties the whole result, so callers must test for an empty path before using
// it. The names 7 and A1 give the base folder followed by /7/A1.
QString WorkingFolder::nestedPath(const QStringList &names) const
{
    if (names.isEmpty())
        return {};
    QString path = m_path;
    for (const QString &name : names) {
        if (!isSafeName(name))
            return {};
        path += QLatin1Char('/') + name;
    }
    return path;
}

bool WorkingFolder::isSafeName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace xumexam
