#include "MediaLink.h"

MediaLink MediaLink::resolve(const QString &, const QString &, const QString &)
{
    return {};
}
