#pragma once

#include <QString>

namespace xumexam {

// The version of the client this release ships: what the client reports of itself and what the
// server answers as current unless its settings name another.
inline const QString ClientVersion = QStringLiteral("4.05");

} // namespace xumexam
