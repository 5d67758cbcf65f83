#pragma once

#include "Backend.h"
#include "FieldDef.h"

#include <QVariant>

namespace xumexam {

// Values as the database stores them and as the client sees them. Date-times are stored as
// "yyyy-MM-dd HH:mm:ss.zzz" text so that both backends compare them as wall-clock values;
// fixed text is padded with blanks to its width.
QVariant toStorage(const QVariant &value, const FieldDef &field);
QVariant fromStorage(const QVariant &value, const FieldDef &field);

// Field width check for values written by the client; returns an empty string when the value fits.
QString widthProblem(const QVariant &value, const FieldDef &field);

// A client parameter made fit to bind: converted to the type of the column it is compared with
// (user ids arrive as text for integer columns and as numbers for text columns), date-times as
// stored. Unpadded, so LIKE patterns keep their meaning. False with a message when it cannot be.
bool parameterValue(const QString &name, const QVariant &value, const FieldDef *field, QVariant *out,
                    QString *error);

} // namespace xumexam
