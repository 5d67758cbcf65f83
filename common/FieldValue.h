#pragma once

#include "FieldDef.h"

#include <QVariant>

namespace xumexam {

// A value in the one representation kept for a field's type: qint64, double, QString, QDateTime
// (wall clock) or QByteArray, or an invalid QVariant for null. Text is trimmed before it is read
// as a number or date-time, and empty text is null for such fields; user ids typed as "05123"
// become 5123. False when the value cannot be one.
bool toFieldValue(const FieldDef &field, const QVariant &value, QVariant *out);

} // namespace xumexam
