#pragma once

#include <QPixmap>

namespace xumexam {

// The start-up picture of the splash, drawn rather than shipped.
QPixmap startupArtwork(const QSize &size);

} // namespace xumexam
