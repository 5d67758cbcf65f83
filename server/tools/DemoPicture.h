#pragma once

#include <QByteArray>

namespace xumexam {

// Pictures for the demo's items, drawn without a GUI library: Windows bitmap files (24 bits,
// bottom-up), the format the client loads from the picture table.
class DemoPicture
{
public:
    // A chart paper with the given number (1 to 6) of red dots, for a "how many" item.
    static QByteArray dots(int count);
};

} // namespace xumexam
