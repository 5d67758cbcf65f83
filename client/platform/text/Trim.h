#pragma once

#include <QString>

namespace xumexam {

// Drops the characters with codes 0 to 32 at both ends; other white space (U+3000) stays.
QString Trim(const QString &text);

} // namespace xumexam
