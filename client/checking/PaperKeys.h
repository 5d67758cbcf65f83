#pragma once

#include <QStringList>

// The key box of the printed-paper answer lookup: five entries "k. key  " to a line, the last
// line (empty when the count is a multiple of five) included.
namespace PaperKeys {

QStringList lines(const QStringList &keys);
// The version typed into the lookup's box; 0 when it is no number from 1 to 30.
int version(const QString &typed);

} // namespace PaperKeys
