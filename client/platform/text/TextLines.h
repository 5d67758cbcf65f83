#pragma once

#include <QString>
#include <QStringList>

namespace xumexam {

enum class LineEnding
{
    Lf,
    CrLf
};

// Text as a list of lines, the way the system's string lists load and save it.
class TextLines
{
public:
    // At CR LF, LF or CR; a break at the very end starts no further line.
    static QStringList split(const QString &text);
    // Every line followed by the line ending, the last one too.
    static QString join(const QStringList &lines, LineEnding ending);
};

} // namespace xumexam
