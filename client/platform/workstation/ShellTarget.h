#pragma once

#include <QString>
#include <QUrl>

namespace xumexam {

// What may be handed to the desktop's default handler: an existing file or folder, or an http or
// https link. Anything else (other schemes, script links, missing files) is refused.
class ShellTarget
{
public:
    // The URL to open; an invalid URL when the target is refused.
    static QUrl resolve(const QString &target);
};

} // namespace xumexam
