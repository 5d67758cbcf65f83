#pragma once

#include <QStringView>

namespace xumexam {

// Names of the catalogue are ASCII and match a written name whatever the case of its letters.
// Nothing else matches them: a look-alike letter (full-width, or a long s that folds to "s")
// never stands for an ASCII one, so a name means the same to the server and to both backends.
bool sameName(QStringView a, QStringView b);

} // namespace xumexam
