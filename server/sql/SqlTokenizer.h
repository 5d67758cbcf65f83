#pragma once

#include <QString>
#include <QVector>

namespace xumexam {

struct SqlToken
{
    enum class Type
    {
        Word,          // keyword, function or name, as written
        BracketedName, // [name], without the brackets
        Number,
        String,    // contents with '' already turned into '
        Parameter, // :Name, without the colon
        Symbol     // operator, parenthesis, comma, dot or semicolon
    };

    Type type = Type::Word;
    QString text;
};

// Splits a client statement into tokens. Comments are refused here, since nothing that reads
// the tokens afterwards could tell what a comment hid.
class SqlTokenizer
{
public:
    explicit SqlTokenizer(const QString &text);

    bool tokenize(QVector<SqlToken> *tokens, QString *error);

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(int ahead = 0) const;
    static bool isDigit(QChar c);
    static bool isNameChar(QChar c);

    QString readName();
    QString readNumber();
    bool readString(QString *contents, QString *error);
    bool readBracketedName(QString *name, QString *error);
    bool readSymbol(QString *symbol, QString *error);

    const QString m_text;
    int m_pos = 0;
};

} // namespace xumexam
