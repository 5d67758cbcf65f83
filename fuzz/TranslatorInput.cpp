/*
 * Converts between a flat byte string and a translator input, so arbitrary bytes can be read as an
 * input and a chosen input can be saved as bytes. Reader and writer must keep the same layout.
 */
#include "TranslatorInput.h"

#include "Catalogue.h"
#include "WireValue.h"

#include <QCborArray>

namespace xumexam::fuzz {

namespace {

const char kStatementEnd = '\0';

} // namespace

TranslatorInput readTranslatorInput(const QByteArray &bytes)
{
    TranslatorInput input;
    if (bytes.size() < 2)
        return input;
    const auto flags = static_cast<unsigned char>(bytes.at(0));
    input.backend = flags & 1 ? Backend::Postgres : Backend::Sqlite;
    input.command = flags & 2;
    // The remainder turns any byte into a valid index: with 10 tables, byte 13 picks table 3.
    input.table = static_cast<unsigned char>(bytes.at(1)) % Catalogue::tables().size();
    const QByteArray rest = bytes.mid(2);
    const qsizetype end = rest.indexOf(kStatementEnd);
    input.statement = QString::fromUtf8(end < 0 ? rest : rest.left(end));
    if (end >= 0) {
        // toArray gives an empty array for a value of another type, so such bytes leave params
        // empty.
        for (const QCborValue &value : QCborValue::fromCbor(rest.mid(end + 1)).toArray())
            input.params << fromCbor(value);
    }
    return input;
}

QByteArray writeTranslatorInput(const TranslatorInput &input)
{
    QCborArray params;
    for (const QVariant &value : input.params)
        params.append(toCbor(value));
    QByteArray bytes;
    bytes += char((input.backend == Backend::Postgres ? 1 : 0) | (input.command ? 2 : 0));
    bytes += char(input.table);
    bytes += input.statement.toUtf8();
    bytes += kStatementEnd;
    bytes += QCborValue(params).toCbor();
    return bytes;
}

} // namespace xumexam::fuzz
