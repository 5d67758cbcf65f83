#pragma once

#include "WireMessages.h"

namespace xumexam {

struct TableDef;

// A change packet read against the catalogue before any check or statement sees it.
namespace ChangePacket {

// Every field a change names, old values and new, matched to the table's field in any letter
// case and renamed to the catalogue's spelling, so every later step reads the one value the
// database will store. False with *problem naming the first field the table does not have.
bool matchFields(const TableDef &table, QVector<Change> *changes, QString *problem);

} // namespace ChangePacket

} // namespace xumexam
