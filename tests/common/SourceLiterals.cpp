/*
 * Collects the string literals of a C++ source text in one pass, each with the line it starts on.
 * sourceLiterals() steps over comments and character literals, and looks back from a quote with
 * tokenBefore() to recognize raw strings and digit separators. Literals with nothing but
 * whitespace or comments between them become one entry under the first one's line, as the language
 * joins adjacent strings.
 */
#include "SourceLiterals.h"

namespace {

bool isIdentifierCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The identifier or number that ends just before position.
QString tokenBefore(const QString &source, int position)
{
    int start = position;
    while (start > 0 && isIdentifierCharacter(source.at(start - 1)))
        --start;
    return source.mid(start, position - start);
}

// Takes the character after a backslash; a quote or a backslash stands for itself.
QChar escaped(QChar c)
{
    switch (c.unicode()) {
    case 'n':
        return QLatin1Char('\n');
    case 't':
        return QLatin1Char('\t');
    default:
        return c;
    }
}

} // namespace

QVector<SourceLiteral> sourceLiterals(const QString &source)
{
    QVector<SourceLiteral> out;
    const int size = int(source.size());
    int line = 1;
    bool joining = false; // the last token was a literal, which a next one continues
    auto add = [&](int atLine, const QString &text) {
        if (joining)
            out.last().text += text;
        else
            out.append({atLine, text});
        joining = true;
    };
    int i = 0;
    while (i < size) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < size ? source.at(i + 1) : QChar();
        if (c.isSpace()) {
            line += c == QLatin1Char('\n');
            ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            // Stops at the newline without consuming it, so that the whitespace branch counts the
            // line.
            while (i < size && source.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = source.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment runs to the end of the source.
            const int stop = end < 0 ? size : end + 2;
            line += int(QStringView(source).mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c == QLatin1Char('\'')) {
            const QString before = tokenBefore(source, i);
            ++i;
            joining = false;
            // In 1'000 the token before the quote is "1", so no character literal starts here.
            // Otherwise the rest of the source line would be skipped in search of a closing quote.
            if (!before.isEmpty() && before.at(0).isDigit())
                continue; // a digit separator
            while (i < size && source.at(i) != QLatin1Char('\'') && source.at(i) != QLatin1Char('\n'))
                i += source.at(i) == QLatin1Char('\\') ? 2 : 1;
            ++i;
        } else if (c == QLatin1Char('"')) {
            const int startLine = line;
            const QString prefix = tokenBefore(source, i);
            if (prefix.endsWith(QLatin1Char('R'))) {
                const int open = source.indexOf(QLatin1Char('('), i + 1);
                // The delimiter is part of the end mark: for R"x(a"b)x" it is )x", so the inner
                // quote stays in the text. Nothing is unescaped in a raw string.
                const QString close = QLatin1Char(')') + source.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const int end = source.indexOf(close, open);
                const int stop = end < 0 ? size : end;
                const QString text = source.mid(open + 1, stop - open - 1);
                line += int(text.count(QLatin1Char('\n')));
                add(startLine, text);
                i = end < 0 ? size : end + int(close.size());
                continue;
            }
            QString text;
            for (++i; i < size && source.at(i) != QLatin1Char('"') && source.at(i) != QLatin1Char('\n');
                 ++i) {
                if (source.at(i) == QLatin1Char('\\') && i + 1 < size)
                    text += escaped(source.at(++i));
                else
                    text += source.at(i);
            }
            ++i;
            add(startLine, text);
        } else {
            joining = false;
            ++i;
        }
    }
    return out;
}
