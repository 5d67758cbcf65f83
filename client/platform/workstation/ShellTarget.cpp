#include "workstation/ShellTarget.h"

#include <QFileInfo>

namespace xumexam {

namespace {

QUrl existingFile(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() ? QUrl::fromLocalFile(file.absoluteFilePath()) : QUrl();
}

} // namespace

QUrl ShellTarget::resolve(const QString &target)
{
    if (target.isEmpty())
        return {};
    // A local name may hold a colon, so an existing file wins over reading the text as a link.
    const QUrl file = existingFile(target);
    if (file.isValid())
        return file;
    const QUrl url(target);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    if (scheme == QLatin1String("file"))
        return existingFile(url.toLocalFile());
    return {};
}

} // namespace xumexam
