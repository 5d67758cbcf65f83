#pragma once

#include <QString>

namespace xumexam {

// The version of the client this source builds; the server tells the client which one it expects.
inline const QString ClientVersion = QStringLiteral("4.05");

} // namespace xumexam
