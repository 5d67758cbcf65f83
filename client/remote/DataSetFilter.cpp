/*
 * Compiles a filter expression into a tree of nodes once, then evaluates that tree against the
 * values of one row at a time. DataSetFilter::parse hands the text to Parser, which splits it into
 * tokens, builds the tree from them and turns field names into indexes. matches walks the tree
 * with a row's values, so these must be in the order of the field list given to parse.
 * compareValues is the ordering behind the comparison nodes and also works without a parsed
 * filter.
 */
#include "DataSetFilter.h"

#include "DateTimeText.h"

#include <QRegularExpression>

namespace xumexam {

namespace {

// An invalid variant and a typed variant that holds no value both count as null.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Bool counts as an integer, so true compares equal to 1.
bool isInteger(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant &v)
{
    const int type = v.metaType().id();
    return isInteger(v) || type == QMetaType::Double || type == QMetaType::Float;
}

// Reads a number as it is and other values through their trimmed text. Returns false for text that
// is no number, the empty text included, so the caller can fall back to another comparison.
bool readNumber(const QVariant &v, double *out)
{
    bool ok = true;
    *out = isNumber(v) ? v.toDouble() : v.toString().trimmed().toDouble(&ok);
    return ok;
}

// A QDate becomes the start of its day, so a QDateTime at 10:00 on that same day compares as
// later. Other types go through their text, and the result may be invalid; callers check that.
QDateTime readDateTime(const QVariant &v)
{
    const int type = v.metaType().id();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate)
        return v.toDateTime();
    return dateTimeFromText(v.toString());
}

template <typename T> int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// LIKE: % any run of characters, _ one character; letters match regardless of case.
QRegularExpression likePattern(const QString &pattern)
{
    QString regex;
    // Characters other than the two wildcards are escaped, so 10.5% becomes 10\.5.* and the dot
    // matches just a dot. The pattern language has no way to write a literal % or _.
    for (const QChar c : pattern) {
        if (c == QLatin1Char('%'))
            regex += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            regex += QLatin1Char('.');
        else
            regex += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole text: 'ab' does not match "abc", 'ab%' does.
    // DotMatchesEverything lets % and _ match line breaks too.
    return QRegularExpression(QRegularExpression::anchoredPattern(regex),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

// Returns -1, 0 or 1. The tests run from the strictest type match to the loosest, and a pair that
// cannot be read as numbers or as date-times ends up compared as text.
int DataSetFilter::compareValues(const QVariant &a, const QVariant &b, Qt::CaseSensitivity cs)
{
    const bool nullA = isNull(a);
    const bool nullB = isNull(b);
    // Null is lower than any value and equal to another null: for a null a and a set b this is
    // threeWay(false, true), which gives -1.
    if (nullA || nullB)
        return threeWay(!nullA, !nullB);
    // Integers are compared as 64-bit values, because a double cannot tell neighbouring integers
    // above 2^53 apart.
    if (isInteger(a) && isInteger(b))
        return threeWay(a.toLongLong(), b.toLongLong());
    double x = 0;
    double y = 0;
    // One side being a number is enough to try a numeric comparison: the text "10" against 9 gives
    // 1. Two texts skip this step, so "10" sorts before "9". Text such as "abc" against 9 fails
    // readNumber and falls through to the text comparison.
    if ((isNumber(a) || isNumber(b)) && readNumber(a, &x) && readNumber(b, &y))
        return threeWay(x, y);
    const int typeA = a.metaType().id();
    const int typeB = b.metaType().id();
    // One QDateTime makes the other side be read as a date-time too. If either reading is invalid,
    // the text comparison below decides.
    if (typeA == QMetaType::QDateTime || typeB == QMetaType::QDateTime) {
        const QDateTime dtA = readDateTime(a);
        const QDateTime dtB = readDateTime(b);
        if (dtA.isValid() && dtB.isValid())
            return threeWay(dtA, dtB);
    }
    // QString::compare may return any negative or positive number; threeWay brings it to -1 or 1.
    return threeWay(QString::compare(a.toString(), b.toString(), cs), 0);
}

// One node of the compiled expression. And and Or use left and right, Not uses left alone, and the
// remaining kinds are leaves that read lhs and, except for IsNull, rhs.
struct DataSetFilter::Node
{
    enum class Kind
    {
        And,
        Or,
        Not,
        Compare,
        Like,
        IsNull
    };
    enum class Op
    {
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual
    };
    // One side of a comparison: a field of the row when field is 0 or more, otherwise the literal.
    struct Operand
    {
        int field = -1;
        QVariant literal;
        QVariant value(const QVector<QVariant> &values) const
        {
            // QVector::value returns an invalid variant for an index past the end, so a row with
            // too few values reads as null there instead of failing.
            return field >= 0 ? values.value(field) : literal;
        }
    };

    Kind kind = Kind::Compare;
    Op op = Op::Equal;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
    Operand lhs;
    Operand rhs;
    QRegularExpression pattern; // LIKE against quoted text, compiled once

    // Plain true/false logic without an "unknown" state. A comparison with a null field is false,
    // so NOT in front of it is true: NOT (a = 1) keeps the rows where a is null.
    bool evaluate(const QVector<QVariant> &values) const
    {
        switch (kind) {
        case Kind::And:
            return left->evaluate(values) && right->evaluate(values);
        case Kind::Or:
            return left->evaluate(values) || right->evaluate(values);
        case Kind::Not:
            return !left->evaluate(values);
        case Kind::IsNull:
            return isNull(lhs.value(values));
        case Kind::Like:
            return like(values);
        case Kind::Compare:
            return compare(values);
        }
        return false;
    }

    bool like(const QVector<QVariant> &values) const
    {
        const QVariant subject = lhs.value(values);
        if (isNull(subject))
            return false;
        // A literal pattern was compiled by the parser. When the pattern comes from a field it can
        // differ from row to row, so it is built anew for each evaluation.
        if (rhs.field < 0)
            return pattern.match(subject.toString()).hasMatch();
        const QVariant other = rhs.value(values);
        return !isNull(other) && likePattern(other.toString()).match(subject.toString()).hasMatch();
    }

    // A comparison with a null value holds for no row.
    bool compare(const QVector<QVariant> &values) const
    {
        const QVariant a = lhs.value(values);
        const QVariant b = rhs.value(values);
        if (isNull(a) || isNull(b))
            return false;
        const int order = compareValues(a, b);
        switch (op) {
        case Op::Equal:
            return order == 0;
        case Op::NotEqual:
            return order != 0;
        case Op::Less:
            return order < 0;
        case Op::Greater:
            return order > 0;
        case Op::LessEqual:
            return order <= 0;
        case Op::GreaterEqual:
            return order >= 0;
        }
        return false;
    }
};

// Recursive descent over the tokens of one expression; the first problem ends it.
class DataSetFilter::Parser
{
public:
    Parser(const QString &text, const QVector<FieldDef> &fields) : m_text(text), m_fields(fields) {}

    // Returns the tree, or null with a message in *error. Each step that gives up has called fail
    // first, so an empty m_error means that root is set.
    std::unique_ptr<Node> parse(QString *error)
    {
        std::unique_ptr<Node> root;
        if (tokenize()) {
            root = orExpression();
            // The grammar stops at the first token it cannot use, so leftovers such as the second
            // number in "a = 1 2" have to be refused here.
            if (root && m_tokens[m_pos].type != Token::End)
                fail(QStringLiteral("unexpected \"%1\"").arg(m_tokens[m_pos].text));
        }
        if (!m_error.isEmpty()) {
            *error = QStringLiteral("invalid filter \"%1\": %2").arg(m_text, m_error);
            return nullptr;
        }
        return root;
    }

private:
    struct Token
    {
        enum Type
        {
            End,
            Name,
            Field, // [bracketed name]
            Number,
            Text,
            Operator,
            Open,
            Close
        };
        Type type = End;
        QString text;
        QVariant value;
    };

    // Keeps the first message, which lies closest to the cause. The false result lets callers
    // write return fail(...).
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    // Tells whether the last token can end an operand, which decides if a minus sign may start a
    // number.
    bool previousIsOperand() const
    {
        if (m_tokens.isEmpty())
            return false;
        const Token::Type t = m_tokens.last().type;
        return t == Token::Name || t == Token::Field || t == Token::Number || t == Token::Text ||
               t == Token::Close;
    }

    // Splits the whole text before any parsing starts, so a bad character late in the expression
    // is reported ahead of a grammar error earlier in it.
    bool tokenize()
    {
        const QString &s = m_text;
        int i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
                m_tokens << Token{c == QLatin1Char('(') ? Token::Open : Token::Close, QString(c), {}};
                ++i;
            } else if (c == QLatin1Char('\'')) {
                QString text;
                int j = i + 1;
                for (;; ++j) {
                    if (j >= s.size())
                        return fail(QStringLiteral("unterminated quoted text"));
                    if (s[j] == QLatin1Char('\'')) {
                        // A doubled quote stands for one quote inside the text: 'it''s' yields
                        // it's. The extra step skips the second quote, which would otherwise end
                        // the text.
                        if (j + 1 < s.size() && s[j + 1] == QLatin1Char('\'')) {
                            text += QLatin1Char('\'');
                            ++j;
                            continue;
                        }
                        break;
                    }
                    text += s[j];
                }
                m_tokens << Token{Token::Text, s.mid(i, j + 1 - i), text};
                i = j + 1;
            } else if (c == QLatin1Char('[')) {
                const int close = s.indexOf(QLatin1Char(']'), i);
                if (close < 0)
                    return fail(QStringLiteral("unterminated [field name]"));
                // Brackets allow names with spaces or other characters that a bare name cannot
                // hold. The separate token type also keeps [null] or [not] from being taken as a
                // keyword.
                m_tokens << Token{Token::Field, s.mid(i + 1, close - i - 1).trimmed(), {}};
                i = close + 1;
            } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1].isDigit() &&
                                       !previousIsOperand())) {
                // A minus belongs to the number unless an operand stands before it: in a=-5 it
                // follows an operator and gives -5, while in a-5 it is refused as an unexpected
                // character, since there is no arithmetic.
                int j = i + 1;
                while (j < s.size() && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                    ++j;
                const QString number = s.mid(i, j - i);
                bool ok = false;
                // A number without a point stays a 64-bit integer, so it compares exactly with
                // integer fields. Integers beyond that range and forms like 1.2.3 fail to convert
                // and are reported as bad numbers.
                const QVariant value = number.contains(QLatin1Char('.')) ? QVariant(number.toDouble(&ok))
                                                                         : QVariant(number.toLongLong(&ok));
                if (!ok)
                    return fail(QStringLiteral("bad number \"%1\"").arg(number));
                m_tokens << Token{Token::Number, number, value};
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int j = i + 1;
                while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                    ++j;
                m_tokens << Token{Token::Name, s.mid(i, j - i), {}};
                i = j;
            } else {
                // The two-character operators must come first, because the first match wins: with
                // "<" ahead, "<=" would split into "<" and "=".
                static const QStringList operators{
                    QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!="),
                    QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">")};
                auto op = std::find_if(operators.cbegin(), operators.cend(),
                                       [&](const QString &o) { return QStringView(s).mid(i).startsWith(o); });
                if (op == operators.cend())
                    return fail(QStringLiteral("unexpected character \"%1\"").arg(c));
                m_tokens << Token{Token::Operator, *op, {}};
                i += int(op->size());
            }
        }
        // The End token is a sentinel. No parsing step moves past it, so current() needs no bounds
        // check, and its text completes messages such as: instead of "end of expression".
        m_tokens << Token{Token::End, QStringLiteral("end of expression"), {}};
        return true;
    }

    const Token &current() const { return m_tokens[m_pos]; }

    // Keywords are plain Name tokens recognised by their position, in any letter case.
    bool atKeyword(const char *word) const
    {
        return current().type == Token::Name &&
               current().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    bool takeKeyword(const char *word)
    {
        if (!atKeyword(word))
            return false;
        ++m_pos;
        return true;
    }

    static std::unique_ptr<Node> join(Node::Kind kind, std::unique_ptr<Node> left,
                                      std::unique_ptr<Node> right)
    {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // The lowest precedence level: a=1 OR b=2 AND c=3 groups as a=1 OR (b=2 AND c=3), because each
    // side is read by andExpression. Chains group from the left. A null node means that the error
    // is already recorded.
    std::unique_ptr<Node> orExpression()
    {
        auto node = andExpression();
        while (node && takeKeyword("OR")) {
            auto right = andExpression();
            if (!right)
                return nullptr;
            node = join(Node::Kind::Or, std::move(node), std::move(right));
        }
        return node;
    }

    std::unique_ptr<Node> andExpression()
    {
        auto node = notExpression();
        while (node && takeKeyword("AND")) {
            auto right = notExpression();
            if (!right)
                return nullptr;
            node = join(Node::Kind::And, std::move(node), std::move(right));
        }
        return node;
    }

    // NOT binds tighter than AND, so NOT a=1 AND b=2 negates a=1 alone. Calling itself allows
    // repeated NOTs.
    std::unique_ptr<Node> notExpression()
    {
        if (takeKeyword("NOT")) {
            auto inner = notExpression();
            return inner ? join(Node::Kind::Not, std::move(inner), nullptr) : nullptr;
        }
        // Parentheses group whole conditions, not operands: (a=1 OR b=2) is accepted, (a)=1 is
        // not, because the inner expression needs a comparison before the closing parenthesis.
        if (current().type == Token::Open) {
            ++m_pos;
            auto inner = orExpression();
            if (!inner)
                return nullptr;
            if (current().type != Token::Close) {
                fail(QStringLiteral("\")\" expected instead of \"%1\"").arg(current().text));
                return nullptr;
            }
            ++m_pos;
            return inner;
        }
        return comparison();
    }

    // Reads one condition: an operand followed by IS [NOT] NULL, by [NOT] LIKE or by a comparison
    // operator. The negated forms wrap the leaf in a Not node, so evaluation needs no extra kinds
    // for them.
    std::unique_ptr<Node> comparison()
    {
        auto node = std::make_unique<Node>();
        if (!operand(&node->lhs))
            return nullptr;
        // This is the test that finds nulls; a = NULL and a <> NULL parse but hold for no row.
        if (takeKeyword("IS")) {
            const bool negated = takeKeyword("NOT");
            if (!takeKeyword("NULL")) {
                fail(QStringLiteral("NULL expected after IS"));
                return nullptr;
            }
            node->kind = Node::Kind::IsNull;
            return negated ? join(Node::Kind::Not, std::move(node), nullptr) : std::move(node);
        }
        // NOT after an operand can only introduce LIKE here; a NOT in front of a condition was
        // already taken by notExpression.
        const bool negated = takeKeyword("NOT");
        if (negated || atKeyword("LIKE")) {
            if (!takeKeyword("LIKE")) {
                fail(QStringLiteral("LIKE expected after NOT"));
                return nullptr;
            }
            node->kind = Node::Kind::Like;
            if (!operand(&node->rhs))
                return nullptr;
            // Compiled once here, since the same literal serves every row.
            if (node->rhs.field < 0)
                node->pattern = likePattern(node->rhs.literal.toString());
            return negated ? join(Node::Kind::Not, std::move(node), nullptr) : std::move(node);
        }
        if (current().type != Token::Operator) {
            fail(QStringLiteral("a comparison expected instead of \"%1\"").arg(current().text));
            return nullptr;
        }
        const QString op = current().text;
        ++m_pos;
        node->kind = Node::Kind::Compare;
        if (op == QLatin1String("="))
            node->op = Node::Op::Equal;
        else if (op == QLatin1String("<>") || op == QLatin1String("!="))
            node->op = Node::Op::NotEqual;
        else if (op == QLatin1String("<"))
            node->op = Node::Op::Less;
        else if (op == QLatin1String(">"))
            node->op = Node::Op::Greater;
        else if (op == QLatin1String("<="))
            node->op = Node::Op::LessEqual;
        else
            node->op = Node::Op::GreaterEqual;
        if (!operand(&node->rhs))
            return nullptr;
        return node;
    }

    // Fills *out and steps past the token. On failure the position stays, with the message
    // recorded.
    bool operand(Node::Operand *out)
    {
        // The reference stays valid because m_tokens no longer changes once tokenize has finished.
        const Token &t = current();
        switch (t.type) {
        case Token::Number:
        case Token::Text:
            out->literal = t.value;
            break;
        case Token::Name:
            // A bare NULL is the null literal; any other bare name falls through to the field
            // lookup.
            if (atKeyword("NULL")) {
                out->literal = QVariant();
                break;
            }
            Q_FALLTHROUGH();
        case Token::Field:
            out->field = fieldIndex(t.text);
            if (out->field < 0)
                return fail(QStringLiteral("unknown field \"%1\"").arg(t.text));
            break;
        default:
            return fail(
                QStringLiteral("a field, number or quoted text expected instead of \"%1\"").arg(t.text));
        }
        ++m_pos;
        return true;
    }

    // Ignores letter case. The first field wins if two names differ in case alone.
    int fieldIndex(const QString &name) const
    {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    const QString m_text;
    // Held by reference, so the field list must outlive the parser. The finished tree keeps
    // indexes, not this reference.
    const QVector<FieldDef> &m_fields;
    QVector<Token> m_tokens;
    int m_pos = 0;
    QString m_error;
};

// These are defined here, after Node, because destroying a tree needs the complete Node type.
DataSetFilter::DataSetFilter() = default;
DataSetFilter::~DataSetFilter() = default;
DataSetFilter::DataSetFilter(DataSetFilter &&) noexcept = default;
DataSetFilter &DataSetFilter::operator=(DataSetFilter &&) noexcept = default;

// On failure the previous filter stays in force and error, which may be null, receives the
// message. On success *error is left as it was.
bool DataSetFilter::parse(const QString &expression, const QVector<FieldDef> &fields, QString *error)
{
    // Blank text is a valid expression that removes the filter.
    if (expression.trimmed().isEmpty()) {
        m_root.reset();
        return true;
    }
    QString problem;
    auto root = Parser(expression, fields).parse(&problem);
    if (!root) {
        if (error)
            *error = problem;
        return false;
    }
    m_root = std::move(root);
    return true;
}

bool DataSetFilter::matches(const QVector<QVariant> &values) const
{
    // Without a tree every row passes.
    return !m_root || m_root->evaluate(values);
}

} // namespace xumexam
