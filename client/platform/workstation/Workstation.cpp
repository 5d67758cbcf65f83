/*
 * Holds the parts of the workstation that do not depend on the machine. Shell targets pass through
 * ShellTarget before openUrl() sees them, and drive paths are taken apart and rebuilt below the
 * folder that driveFolder() names.
 */
#include "workstation/Workstation.h"

#include "CurrentInstance.h"
#include "workstation/ShellTarget.h"

#include <QDir>
#include <QRegularExpression>

namespace xumexam {

Workstation::~Workstation() = default;

Workstation &Workstation::current()
{
    return CurrentInstance<Workstation>::required(
        "No workstation installed: the program installs one at start-up, tests install a fake.");
}

Workstation *Workstation::setCurrent(Workstation *workstation)
{
    return CurrentInstance<Workstation>::install(workstation);
}

bool Workstation::openWithShell(const QString &target)
{
    const QUrl url = ShellTarget::resolve(target);
    return url.isValid() && openUrl(url);
}

QStringList Workstation::driveRoots()
{
    QStringList roots;
    for (char letter = 'D'; letter <= 'M'; ++letter)
        roots << QStringLiteral("%1:\\").arg(QChar(letter));
    return roots;
}

QString Workstation::localDrivePath(const QString &drivePath) const
{
    // "E:" alone is enough and yields the drive's own folder.
    if (drivePath.size() < 2 || drivePath.at(1) != QLatin1Char(':'))
        return {};
    const QString folder = driveFolder(drivePath.left(1).toUpper() + QStringLiteral(":\\"));
    if (folder.isEmpty())
        return {};
    // Doubled separators after the root are accepted, as the drives of the system accept them.
    const QStringList names =
        drivePath.mid(2).split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    QString path = QDir::cleanPath(folder);
    for (const QString &name : names) {
        // Dot names refuse the whole path instead of being resolved, since ".." could climb out of
        // the drive's folder. With "/mnt/e" for "E:\", "e:\a\\b" becomes "/mnt/e/a/b".
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            return {};
        path += QLatin1Char('/') + name;
    }
    return path;
}

} // namespace xumexam
