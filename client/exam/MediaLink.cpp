#include "MediaLink.h"

#include "PictureFetch.h"
#include "text/Trim.h"

using xumexam::Trim;

namespace {

const QString kRefused = QStringLiteral("網址連結格式設定不正確");

// name under base, with exactly one "/" between them whether the base ends in one or not. The
// name goes into the path only: a "?" or "#" in it cannot turn into a query or a fragment.
QUrl underBase(const QString &base, const QString &name)
{
    QUrl url(base);
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1Char('/') + name, QUrl::DecodedMode);
    return url;
}

// Only web pages open from the passage: a file, a script or inline data would run on the
// candidate's workstation.
MediaLink webAddress(const QString &line)
{
    QString address = line;
    address.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char(' '));
    address = Trim(address).mid(2);
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        MediaLink refused;
        refused.kind = MediaLink::Refused;
        refused.message = kRefused;
        return refused;
    }
    MediaLink link;
    link.kind = MediaLink::WebAddress;
    link.url = url;
    return link;
}

} // namespace

MediaLink MediaLink::resolve(const QString &caretLine, const QString &selection, const QString &mediaBase)
{
    const QString line = Trim(caretLine);
    const QString selected = Trim(selection);
    MediaLink link;
    if (line.isEmpty() || selected.isEmpty())
        return link;
    const QChar first = selected.front().toUpper();
    if (first == QLatin1Char('V') || first == QLatin1Char('P')) {
        link.kind = first == QLatin1Char('V') ? Video : WebPicture;
        link.url = underBase(mediaBase, selected + (link.kind == Video ? ".mp4" : ".jpg"));
        return link;
    }
    if (line.startsWith(QStringLiteral("網址")))
        return webAddress(line);
    if (const std::optional<int> id = PictureFetch::pictureNumber(selected)) {
        link.kind = Picture;
        link.pictureId = *id;
    }
    return link;
}
