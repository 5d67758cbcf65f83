#pragma once

#include "ItemFields.h"

namespace xumexam {
class ClientDataSet;
}

// The edit panel's texts and a choice item's row (staged or stored), both ways.
namespace ItemEditing {

// Writes fields into the current row (a new one when there is none) and posts it on the client;
// isimage only when withPicture. A text too long for its column or a score or picture number
// that is not a number refuses the whole write with its message, leaving the row as it was.
QString write(xumexam::ClientDataSet &items, const ItemFields &fields, bool withPicture);
ItemFields read(const xumexam::ClientDataSet &items);

} // namespace ItemEditing
