#pragma once

#include "FieldDef.h"

#include <QVariant>

namespace xumexam {

// A value in the one representation kept for a field's type: qint64, double, QString, QDateTime
// (wall clock) or QByteArray, or an invalid QVariant for null. Text is trimmed before it is read
// as a number or date-time, and empty text is null for such fields; user ids typed as "05123"
// become 5123. False when the value cannot be one.
bool toFieldValue(const FieldDef &field, const QVariant &value, QVariant *out);

// Fixed text is stored padded with blanks to its width but travels without them; the receiver
// pads it back (the width counts characters, as the database does), so a field reads the same
// as it is stored. Values of other fields, and null, pass unchanged.
QVariant withoutPadding(const FieldDef &field, const QVariant &value);
QVariant withPadding(const FieldDef &field, const QVariant &value);

} // namespace xumexam
