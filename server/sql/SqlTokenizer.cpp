/*
 * Cuts a statement into tokens in one pass from left to right. tokenize picks the kind of token
 * from the character at m_pos and hands over to a reader, which moves m_pos past what it took; the
 * readers of names, strings and brackets rely on that choice and do not check their first
 * character again. The position is never set back, so an object tokenizes its text once.
 */
#include "SqlTokenizer.h"

namespace xumexam {

SqlTokenizer::SqlTokenizer(const QString &text) : m_text(text) {}

QChar SqlTokenizer::peek(int ahead) const
{
    // Past the end this gives a null character, which is no digit, name character or symbol, so
    // looking ahead needs no bounds check. A real NUL cannot be confused with it, as tokenize
    // refuses one first.
    const int at = m_pos + ahead;
    return at < m_text.size() ? m_text.at(at) : QChar();
}

// Only ASCII digits make a number: a full-width or other look-alike digit would reach the
// database as a name, so it is read as part of a word, which the catalogue then refuses.
bool SqlTokenizer::isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool SqlTokenizer::isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool SqlTokenizer::tokenize(QVector<SqlToken> *tokens, QString *error)
{
    tokens->clear();
    // The drivers hand the text on as a C string, which would end at a NUL.
    if (m_text.contains(QChar(0))) {
        *error = QStringLiteral("the statement holds a NUL character");
        return false;
    }
    while (!atEnd()) {
        const QChar c = peek();
        if (c.isSpace()) {
            ++m_pos;
            continue;
        }
        if ((c == QLatin1Char('-') && peek(1) == QLatin1Char('-')) ||
            (c == QLatin1Char('/') && peek(1) == QLatin1Char('*'))) {
            *error = QStringLiteral("comments are not allowed");
            return false;
        }
        SqlToken token;
        // Digits must be tested before name characters, which include them: "12ab" becomes the
        // number 12 and the word ab, while "ab12" stays one word.
        if (isDigit(c)) {
            token.type = SqlToken::Type::Number;
            token.text = readNumber();
        } else if (isNameChar(c)) {
            token.type = SqlToken::Type::Word;
            token.text = readName();
        } else if (c == QLatin1Char(':') && isNameChar(peek(1))) {
            // The colon is stepped over so that the token holds the bare name. A colon with no
            // name after it falls through to readSymbol, which refuses it.
            ++m_pos;
            token.type = SqlToken::Type::Parameter;
            token.text = readName();
        } else if (c == QLatin1Char('\'')) {
            token.type = SqlToken::Type::String;
            if (!readString(&token.text, error))
                return false;
        } else if (c == QLatin1Char('[')) {
            token.type = SqlToken::Type::BracketedName;
            if (!readBracketedName(&token.text, error))
                return false;
        } else {
            token.type = SqlToken::Type::Symbol;
            if (!readSymbol(&token.text, error))
                return false;
        }
        tokens->append(token);
    }
    return true;
}

QString SqlTokenizer::readName()
{
    const int start = m_pos;
    while (!atEnd() && isNameChar(peek()))
        ++m_pos;
    return m_text.mid(start, m_pos - start);
}

QString SqlTokenizer::readNumber()
{
    const int start = m_pos;
    while (!atEnd() && isDigit(peek()))
        ++m_pos;
    // A point belongs to the number only when a digit follows it: "1.5" is one token, but "1."
    // gives the number 1 and the symbol ".". A sign is a symbol of its own.
    if (peek() == QLatin1Char('.') && isDigit(peek(1))) {
        ++m_pos;
        while (!atEnd() && isDigit(peek()))
            ++m_pos;
    }
    return m_text.mid(start, m_pos - start);
}

bool SqlTokenizer::readString(QString *contents, QString *error)
{
    ++m_pos; // opening quote
    while (!atEnd()) {
        const QChar c = peek();
        ++m_pos;
        if (c != QLatin1Char('\'')) {
            contents->append(c);
        } else if (peek() == QLatin1Char('\'')) {
            // Two quotes in a row stand for one: 'it''s' yields it's. m_pos is already past the
            // first quote here, so peek sees the second, which is then skipped.
            contents->append(c);
            ++m_pos;
        } else {
            return true;
        }
    }
    *error = QStringLiteral("a string is not closed");
    return false;
}

bool SqlTokenizer::readBracketedName(QString *name, QString *error)
{
    const int close = m_text.indexOf(QLatin1Char(']'), m_pos + 1);
    if (close < 0) {
        *error = QStringLiteral("a bracketed name is not closed");
        return false;
    }
    *name = m_text.mid(m_pos + 1, close - m_pos - 1);
    m_pos = close + 1;
    return true;
}

bool SqlTokenizer::readSymbol(QString *symbol, QString *error)
{
    // Pairs are tried before single characters, otherwise "<=" would come out as "<" and "=". At
    // the last character the pair is one character long and matches none of them.
    static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                        QStringLiteral(">=")};
    static const QString oneChar = QStringLiteral("=<>+-*/%,().;");
    const QString pair = m_text.mid(m_pos, 2);
    if (twoChar.contains(pair)) {
        *symbol = pair;
        m_pos += 2;
        return true;
    }
    const QChar c = peek();
    if (!oneChar.contains(c)) {
        *error = QStringLiteral("unexpected character \"%1\"").arg(c);
        return false;
    }
    *symbol = c;
    ++m_pos;
    return true;
}

} // namespace xumexam
