#pragma once

#include "Backend.h"
#include "FieldDef.h"

#include <QVariant>

namespace xumexam {

// Values as the database stores them and as the client sees them. Date-times are stored as
// "yyyy-MM-dd HH:mm:ss.zzz" text so that both backends compare them as wall-clock values;
// fixed text is stored padded with blanks to its width and read without them.
QVariant toStorage(const QVariant &value, const FieldDef &field);
QVariant fromStorage(const QVariant &value, const FieldDef &field);

// A value written into a field, made as stored. It must fit the field's type: text that is no
// number is refused, never stored as 0; integers stay within their type's range, floats are
// finite, text holds no NUL (one backend cannot store it, the other would), and text is no
// longer than the width. Both backends thus refuse the same values, before the database sees
// them. False with a message naming the field.
bool storedValue(const QVariant &value, const FieldDef &field, QVariant *out, QString *problem);

// Field width check for values written by the client; returns an empty string when the value fits.
QString widthProblem(const QVariant &value, const FieldDef &field);

// A client parameter made fit to bind: converted to the type of the column it is compared with
// (user ids arrive as text for integer columns and as numbers for text columns), date-times as
// stored. Unpadded, so LIKE patterns keep their meaning. False with a message when it cannot be,
// under the same rules as storedValue but the width.
bool parameterValue(const QString &name, const QVariant &value, const FieldDef *field, QVariant *out,
                    QString *error);

} // namespace xumexam
