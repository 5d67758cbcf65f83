/*
 * Builds the text of the bank search statements and the patterns for their parameters. Keywords
 * never enter the statement text, which holds only numbered parameters, so the number of possible
 * statements is small enough for all() to list them by calling statement() itself.
 */
#include "BankKeywordSearch.h"

namespace BankKeywordSearch {

namespace {

const QStringList kTexts = {QStringLiteral("Question"), QStringLiteral("ChoiceA"), QStringLiteral("ChoiceB"),
                            QStringLiteral("ChoiceC"), QStringLiteral("ChoiceD")};

// The result is spliced into the statement, so it can only be one of two fixed words; the
// comparison is case-sensitive, and "and" gives "Or".
QString joiner(const QString &chosen)
{
    return chosen == QLatin1String("And") ? QStringLiteral("And") : QStringLiteral("Or");
}

QString like(const QString &column, int parameter)
{
    return QStringLiteral("(%1 like :Q%2 escape '%3')")
        .arg(column)
        .arg(parameter)
        .arg(QChar::fromLatin1(EscapeCharacter));
}

} // namespace

QString statement(const QString &table, int keywords, const QString &joiner1, const QString &joiner2)
{
    if (keywords < 1 || keywords > 3)
        return {};
    QStringList conditions;
    for (const QString &column : kTexts) {
        QString condition = like(column, 1);
        if (keywords >= 2)
            condition += QLatin1Char(' ') + joiner(joiner1) + QLatin1Char(' ') + like(column, 2);
        if (keywords == 3)
            condition += QLatin1Char(' ') + joiner(joiner2) + QLatin1Char(' ') + like(column, 3);
        // The brackets keep each column's keywords together before the columns are joined with
        // "or": with "And", both keywords must occur in the same column.
        conditions << (keywords == 1 ? condition : QLatin1Char('(') + condition + QLatin1Char(')'));
    }
    return QStringLiteral("Select top %1 * from %2 where %3 order by newid()")
        .arg(RowLimit)
        .arg(table, conditions.join(QStringLiteral(" or ")));
}

// Per table there is one statement for one keyword, two for two and four for three: 7 each, 14 in
// all.
QStringList all()
{
    const QStringList joiners = {QStringLiteral("And"), QStringLiteral("Or")};
    QStringList out;
    for (const QString &table : {QStringLiteral("Naexam"), QStringLiteral("Examitem")}) {
        out << statement(table, 1);
        for (const QString &first : joiners) {
            out << statement(table, 2, first);
            for (const QString &second : joiners)
                out << statement(table, 3, first, second);
        }
    }
    return out;
}

QString exactly(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size());
    for (const QChar c : text) {
        // The escape character needs escaping too: "50%!" becomes "50!%!!".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char(EscapeCharacter))
            pattern += QLatin1Char(EscapeCharacter);
        pattern += c;
    }
    return pattern;
}

QString containing(const QString &text)
{
    return QLatin1Char('%') + exactly(text) + QLatin1Char('%');
}

} // namespace BankKeywordSearch
