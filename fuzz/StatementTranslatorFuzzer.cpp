// Arbitrary client statements through the translator, for every table and both backends, and the
// parameter values given in the input through the coercion each placeholder gets. A statement the
// translator accepts must come out as one statement without comments, with one placeholder per
// recorded parameter: anything else would reach the database unchecked or bind values wrongly.
#include "Catalogue.h"
#include "FuzzCheck.h"
#include "StatementTranslator.h"
#include "StorageValue.h"
#include "TranslatorInput.h"

#include <cstddef>
#include <cstdint>

using namespace xumexam;

namespace {

// What the emitted SQL holds outside its string literals and quoted names.
struct SqlShape
{
    int placeholders = 0;
    bool separatorOrComment = false;
    bool quotesClosed = true;
};

SqlShape shapeOf(const QString &sql)
{
    SqlShape shape;
    QChar quote; // the quote of the literal or name being read, null outside
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar(); // a doubled quote reopens at once
            continue;
        }
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('?'))
            ++shape.placeholders;
        else if (c == QLatin1Char(';') || (c == QLatin1Char('-') && next == QLatin1Char('-')) ||
                 (c == QLatin1Char('/') && next == QLatin1Char('*')))
            shape.separatorOrComment = true;
    }
    shape.quotesClosed = quote.isNull();
    return shape;
}

void checkShape(const TranslatedStatement &statement)
{
    const SqlShape shape = shapeOf(statement.sql);
    fuzz::require(shape.quotesClosed, "every literal and quoted name of the SQL is closed");
    fuzz::require(!shape.separatorOrComment, "the SQL is one statement without comments");
    fuzz::require(statement.paramFields.size() == statement.paramNames.size(),
                  "one column (or none) per parameter");
    fuzz::require(shape.placeholders == statement.paramNames.size(), "one placeholder per parameter");
}

// The i-th placeholder takes the i-th value of the input, null when there are fewer.
void coerceParameters(const TranslatedStatement &statement, const QVector<QVariant> &values)
{
    for (int i = 0; i < statement.paramNames.size(); ++i) {
        QVariant bound;
        QString problem;
        parameterValue(statement.paramNames.at(i), values.value(i), statement.paramFields.at(i), &bound,
                       &problem);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::TranslatorInput input = fuzz::readTranslatorInput(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    const StatementTranslator translator(input.backend, Catalogue::tables().at(input.table));
    TranslatedStatement statement;
    QString error;
    const bool accepted = input.command ? translator.translateCommand(input.statement, &statement, &error)
                                        : translator.translateQuery(input.statement, &statement, &error);
    if (!accepted)
        return 0;
    checkShape(statement);
    coerceParameters(statement, input.params);
    return 0;
}
