#include "SymbolPage.h"

#include "settings/Settings.h"
#include "workstation/Workstation.h"

#include <QUrl>

namespace SymbolPage {

bool open(UseCaseContext context)
{
    const QUrl url(context.settings.symbolPage().trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // A local file would be accepted by the shell; the symbol page is a web address only.
    return context.workstation.openWithShell(url.toString());
}

} // namespace SymbolPage
