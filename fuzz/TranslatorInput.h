#pragma once

#include "Backend.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

namespace xumexam::fuzz {

// What the translator target reads from its bytes: two header bytes (bit 0 of the first picks
// PostgreSQL, bit 1 a command instead of a query; the second picks the catalogue's table), the
// statement up to the first NUL, then the parameter values as a CBOR array of wire values, read as
// the server reads a request's parameters. Every byte string reads as some input.
struct TranslatorInput
{
    Backend backend = Backend::Sqlite;
    bool command = false;
    int table = 0; // index into Catalogue::tables()
    QString statement;
    QVector<QVariant> params;
};

TranslatorInput readTranslatorInput(const QByteArray &bytes);
QByteArray writeTranslatorInput(const TranslatorInput &input);

} // namespace xumexam::fuzz
