/*
 * Turns a client's SQL statement into SQL for SQLite or PostgreSQL, letting through only known
 * keywords, functions and catalogue names. The text is cut into tokens, tokens become items with a
 * role, and passes over the items add parenthesis depth, subquery scope, FROM tables and list
 * heads; these passes build on one another and must keep their order. The translator then checks
 * that the statement reads or changes its own table, and rendering writes the SQL anew from the
 * items. Alongside the SQL it records the parameters in order with the column they belong to, so
 * values can be bound by type.
 */
#include "StatementTranslator.h"

#include "Catalogue.h"
#include "NameMatch.h"
#include "SqlTokenizer.h"

#include <QHash>
#include <QSet>

namespace xumexam {

namespace {

enum class Role
{
    Keyword,
    Function,
    Name, // a catalogue table or column
    Value,
    Parameter,
    Symbol
};

struct Item
{
    SqlToken token;
    Role role = Role::Symbol;
    QString word;                    // keyword or function, upper case
    // A name that spells both a table and a column has this set too, so its place in the statement
    // decides which one is meant.
    const TableDef *table = nullptr; // set when the name spells a catalogue table
    int scope = 0;                   // index into Statement::scopes
    int depth = 0;                   // parentheses around the item
};

// The outer statement or one subquery, with the tables its FROM names.
struct Scope
{
    // Index of the enclosing scope; -1 marks the outer statement and ends the outward walk in
    // fieldAt.
    int parent = -1;
    // Parenthesis depth of the scope's own SELECT: 0 for the outer statement, 1 for a subquery
    // directly inside it.
    int depth = 0;
    QVector<const TableDef *> tables;
    int fromClauses = 0;
    // Cleared by readFromClauses instead of raising an error there, because the outer statement
    // and the subqueries are judged in different places.
    bool onlyTablesInFrom = true;
};

struct Statement
{
    QVector<Item> items;
    QVector<Scope> scopes;
    // For a value or parameter in a list "(a, b, ...)": the index just before the list's first
    // element, so each element finds the list's head in one step however long the list is.
    QVector<int> listHeads;
};

// The complete list of accepted keywords. UNION or JOIN is not in it, so classify refuses such a
// word unless the catalogue has a table or column of that name. A word added here also needs a
// look at checkKeywordPlaces, which accepts it anywhere by default.
const QSet<QString> &keywords()
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"),     QStringLiteral("WHERE"),
        QStringLiteral("AND"),    QStringLiteral("OR"),       QStringLiteral("NOT"),
        QStringLiteral("IN"),     QStringLiteral("LIKE"),     QStringLiteral("IS"),
        QStringLiteral("NULL"),   QStringLiteral("ORDER"),    QStringLiteral("BY"),
        QStringLiteral("ASC"),    QStringLiteral("DESC"),     QStringLiteral("TOP"),
        QStringLiteral("AS"),     QStringLiteral("DISTINCT"), QStringLiteral("BETWEEN"),
        QStringLiteral("EXISTS"), QStringLiteral("GROUP"),    QStringLiteral("HAVING"),
        QStringLiteral("DELETE"), QStringLiteral("UPDATE"),   QStringLiteral("SET"),
        QStringLiteral("INSERT"), QStringLiteral("INTO"),     QStringLiteral("VALUES"),
        QStringLiteral("ESCAPE")};
    return words;
}

const QSet<QString> &functions()
{
    static const QSet<QString> words = {QStringLiteral("NEWID"), QStringLiteral("COUNT"),
                                        QStringLiteral("MIN"),   QStringLiteral("MAX"),
                                        QStringLiteral("SUM"),   QStringLiteral("AVG")};
    return words;
}

bool isHiddenRowId(const TableDef &table, const QString &name)
{
    return table.hasHiddenRowId() && sameName(table.hiddenRowId, name);
}

bool hasColumn(const TableDef &table, const QString &name)
{
    return table.fieldIndex(name) >= 0 || isHiddenRowId(table, name);
}

// The word in ASCII capitals, or empty when it has any other character: keywords, functions
// and names of the catalogue are all ASCII (see sameName).
QString asciiUpper(const QString &word)
{
    for (const QChar c : word) {
        // Upper-casing can turn a foreign letter into an ASCII one: the long s (U+017F) becomes
        // "S", so a word beginning with it could pass for SELECT. Such words are dropped before
        // the conversion.
        if (c.unicode() >= 0x80)
            return QString();
    }
    return word.toUpper();
}

// Collects the columns of all catalogue tables, so a match only says that some table has the
// column, not that the table in the statement does.
bool isCatalogueColumn(const QString &name)
{
    static const QSet<QString> columns = [] {
        QSet<QString> all;
        for (const TableDef &table : Catalogue::tables()) {
            for (const FieldDef &field : table.fields)
                all.insert(field.name.toUpper());
            if (table.hasHiddenRowId())
                all.insert(table.hiddenRowId.toUpper());
        }
        return all;
    }();
    return columns.contains(asciiUpper(name));
}

// PostgreSQL compares quoted names by exact case, so the catalogue's tables and columns must exist
// there in lower case. Names from a statement have passed classify by now and thus match a
// catalogue name.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
}

// This and the next helpers answer false for an index outside the items, negative ones included.
// The passes below rely on that when they look at i - 3 or i + 1 without a bounds check.
bool isSymbol(const QVector<Item> &items, int i, const char *symbol)
{
    return i >= 0 && i < items.size() && items[i].role == Role::Symbol &&
           items[i].token.text == QLatin1String(symbol);
}

bool isKeyword(const QVector<Item> &items, int i, const char *word)
{
    return i >= 0 && i < items.size() && items[i].role == Role::Keyword &&
           items[i].word == QLatin1String(word);
}

bool hasRole(const QVector<Item> &items, int i, Role role)
{
    return i >= 0 && i < items.size() && items[i].role == role;
}

bool isComparison(const QVector<Item> &items, int i)
{
    static const QStringList operators = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
                                          QStringLiteral("<"), QStringLiteral(">"),  QStringLiteral("<="),
                                          QStringLiteral(">=")};
    return hasRole(items, i, Role::Symbol) && operators.contains(items[i].token.text);
}

// Every word must be something the client is known to send, so nothing else reaches the database.
bool classify(const QVector<SqlToken> &tokens, QVector<Item> *items, QString *error)
{
    for (int i = 0; i < tokens.size(); ++i) {
        Item item;
        item.token = tokens[i];
        const QString &text = item.token.text;
        switch (item.token.type) {
        case SqlToken::Type::Word:
        case SqlToken::Type::BracketedName: {
            const bool bracketed = item.token.type == SqlToken::Type::BracketedName;
            // COUNT, MIN and the others are functions only directly before "("; anywhere else the
            // same word has to be a catalogue name or it is refused.
            const bool callsFunction = i + 1 < tokens.size() &&
                                       tokens[i + 1].type == SqlToken::Type::Symbol &&
                                       tokens[i + 1].text == QLatin1String("(");
            const QString upper = asciiUpper(text);
            // Keywords are tried before names, so a column spelled like a keyword can only be
            // reached in brackets: [Order] is a name, Order is the keyword.
            if (!bracketed && keywords().contains(upper)) {
                item.role = Role::Keyword;
                item.word = upper;
            } else if (!bracketed && callsFunction && functions().contains(upper)) {
                item.role = Role::Function;
                item.word = upper;
            } else if (Catalogue::table(text) || isCatalogueColumn(text)) {
                item.role = Role::Name;
                item.table = Catalogue::table(text);
            } else if (bracketed) {
                *error = QStringLiteral("the name [%1] is not a known table or column").arg(text);
                return false;
            } else {
                *error = (callsFunction ? QStringLiteral("the function \"%1\" is not allowed")
                                        : QStringLiteral("the word \"%1\" is not allowed"))
                             .arg(text);
                return false;
            }
            break;
        }
        case SqlToken::Type::Number:
        case SqlToken::Type::String:
            item.role = Role::Value;
            break;
        case SqlToken::Type::Parameter:
            item.role = Role::Parameter;
            break;
        case SqlToken::Type::Symbol:
            item.role = Role::Symbol;
            break;
        }
        items->append(item);
    }
    return true;
}

// Gives each item its parenthesis depth and the (sub)query it belongs to.
bool assignScopes(Statement *st, QString *error)
{
    QVector<Item> &items = st->items;
    st->scopes = {Scope()};
    // A stack of indexes into scopes, the last being the query now read. Index 0, the outer
    // statement, is never removed.
    QVector<int> open = {0};
    int depth = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (isSymbol(items, i, ")")) {
            if (depth == 0) {
                *error = QStringLiteral("a parenthesis is closed that was not opened");
                return false;
            }
            // The subquery ends only at the parenthesis that opened it. In "(SELECT COUNT(x) FROM
            // t)" the subquery has depth 1, the ")" after x closes depth 2 and leaves it open, and
            // the last ")" closes depth 1 and ends it.
            if (open.size() > 1 && st->scopes[open.last()].depth == depth)
                open.removeLast();
            --depth;
        }
        // Recorded after a ")" has lowered the depth and before a "(" raises it, so both
        // parentheses belong to the query around them. In "id IN (SELECT x FROM t)" they have
        // scope 0 and depth 0, the words between them scope 1 and depth 1.
        items[i].scope = open.last();
        items[i].depth = depth;
        if (isSymbol(items, i, "(")) {
            ++depth;
            // Plain parentheses and IN lists raise the depth but stay in the current scope; only a
            // SELECT right after "(" opens a new one.
            if (isKeyword(items, i + 1, "SELECT")) {
                Scope sub;
                sub.parent = open.last();
                sub.depth = depth;
                st->scopes.append(sub);
                open.append(st->scopes.size() - 1);
            }
        }
    }
    if (depth != 0) {
        *error = QStringLiteral("a parenthesis is not closed");
        return false;
    }
    return true;
}

void findListHeads(Statement *st)
{
    const QVector<Item> &items = st->items;
    st->listHeads.fill(-1, items.size());
    for (int i = 0; i < items.size(); ++i) {
        if (!hasRole(items, i, Role::Parameter) && !hasRole(items, i, Role::Value))
            continue;
        const bool follows = isSymbol(items, i - 1, ",") &&
                             (hasRole(items, i - 2, Role::Parameter) || hasRole(items, i - 2, Role::Value));
        // The pass runs forward, so the element two places back already knows its head. With "("
        // at 10 in "(:A, :B, :C)", :A at 11 takes 10, and :B at 13 and :C at 15 copy it. A lone
        // value gets the item before it, such as "=".
        st->listHeads[i] = follows ? st->listHeads[i - 2] : i - 1;
    }
}

// Statement words may only stand where they begin the one statement or a subquery.
bool checkKeywordPlaces(const Statement &st, QString *error)
{
    const QVector<Item> &items = st.items;
    // Raised only for a VALUES at depth 0 of an INSERT, so the second such word is the one
    // refused.
    int valuesCount = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].role != Role::Keyword)
            continue;
        const QString &w = items[i].word;
        // Words without a branch below, such as AND or ORDER, pass here. TOP is held to the front
        // of the outer SELECT because translateQuery turns it into one LIMIT at the end of the
        // whole statement, where the TOP of a subquery would limit the wrong rows.
        bool allowed = true;
        if (w == QLatin1String("SELECT"))
            allowed = i == 0 || isSymbol(items, i - 1, "(");
        else if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE"))
            allowed = i == 0;
        else if (w == QLatin1String("INTO"))
            allowed = i == 1 && isKeyword(items, 0, "INSERT");
        else if (w == QLatin1String("SET"))
            allowed = i == 2 && isKeyword(items, 0, "UPDATE");
        else if (w == QLatin1String("VALUES"))
            allowed = isKeyword(items, 0, "INSERT") && items[i].depth == 0 && ++valuesCount == 1;
        else if (w == QLatin1String("TOP"))
            allowed =
                isKeyword(items, 0, "SELECT") && (i == 1 || (i == 2 && isKeyword(items, 1, "DISTINCT")));
        else if (w == QLatin1String("ESCAPE"))
            allowed = isKeyword(items, i - 2, "LIKE") && hasRole(items, i + 1, Role::Value) &&
                      items[i + 1].token.type == SqlToken::Type::String &&
                      items[i + 1].token.text.size() == 1;
        if (!allowed) {
            *error = w == QLatin1String("TOP")
                         ? QStringLiteral("TOP is only allowed right after the outer SELECT")
                         : QStringLiteral("%1 is not allowed here").arg(w);
            return false;
        }
    }
    return true;
}

// Records the tables each FROM names; anything but a plain list of tables is noted for the checks.
void readFromClauses(Statement *st)
{
    const QVector<Item> &items = st->items;
    for (int i = 0; i < items.size(); ++i) {
        if (!isKeyword(items, i, "FROM"))
            continue;
        Scope &scope = st->scopes[items[i].scope];
        ++scope.fromClauses;
        int k = i + 1;
        // Steps over a table and its comma at a time: for "FROM a, b WHERE" k stops on b. A column
        // name or a "(" in a table's place marks the scope.
        for (;; k += 2) {
            if (!hasRole(items, k, Role::Name) || !items[k].table) {
                scope.onlyTablesInFrom = false;
                break;
            }
            scope.tables << items[k].table;
            if (!isSymbol(items, k + 1, ","))
                break;
        }
        // The item after the last table must end the clause. In "FROM t AS x" it is AS, so the
        // scope is marked and aliases do not get through in a query.
        const int next = k + 1;
        const bool endsClause = next >= items.size() || isSymbol(items, next, ")") ||
                                isKeyword(items, next, "WHERE") || isKeyword(items, next, "GROUP") ||
                                isKeyword(items, next, "ORDER") || isKeyword(items, next, "HAVING");
        // A FROM deeper than its own SELECT stands inside extra parentheses and is not that
        // query's clause.
        if (items[i].depth != scope.depth || !endsClause)
            scope.onlyTablesInFrom = false;
    }
}

// Needs a freshly made Statement, since classify appends to its items. On success roles, scopes,
// FROM tables and list heads are filled in; on failure only the error counts.
bool parseStatement(const QString &command, Statement *st, QString *error)
{
    QVector<SqlToken> tokens;
    if (!SqlTokenizer(command).tokenize(&tokens, error))
        return false;
    // One closing semicolon is dropped. With two, the first is still there for the loop below and
    // the statement is refused.
    if (!tokens.isEmpty() && tokens.last().type == SqlToken::Type::Symbol &&
        tokens.last().text == QLatin1String(";"))
        tokens.removeLast();
    if (tokens.isEmpty()) {
        *error = QStringLiteral("the statement is empty");
        return false;
    }
    for (const SqlToken &token : tokens) {
        if (token.type == SqlToken::Type::Symbol && token.text == QLatin1String(";")) {
            *error = QStringLiteral("only one statement is allowed");
            return false;
        }
    }
    // The order is fixed: scopes are found by the roles classify gives, and the keyword check
    // needs the depths assignScopes sets.
    if (!classify(tokens, &st->items, error) || !assignScopes(st, error) || !checkKeywordPlaces(*st, error))
        return false;
    readFromClauses(st);
    findListHeads(st);
    // Starts at 1 because the outer statement is judged by the translate methods: an UPDATE has no
    // FROM there, while a SELECT needs exactly one. A subquery without FROM, such as (SELECT 1),
    // passes.
    for (int s = 1; s < st->scopes.size(); ++s) {
        if (st->scopes[s].fromClauses > 1 || !st->scopes[s].onlyTablesInFrom) {
            *error = QStringLiteral("a subquery may only read tables of the catalogue");
            return false;
        }
    }
    return true;
}

// A null table compares as different, so a name that is only a column, or a missing item, never
// counts as the provider's table.
bool sameTable(const TableDef *a, const TableDef &b)
{
    return a && sameName(a->name, b.name);
}

// The column a name at index stands for: in the table that qualifies it, else in the nearest
// (sub)query whose FROM has it, else in the provider's table. Hidden row ids have no field.
const FieldDef *fieldAt(const Statement &st, int index, const TableDef &provider)
{
    if (!hasRole(st.items, index, Role::Name))
        return nullptr;
    const Item &item = st.items[index];
    const QString &name = item.token.text;
    // A qualified name is looked up in its qualifier alone. If the word before the dot is no table
    // there is no field, and the placeholder goes out without a type.
    if (isSymbol(st.items, index - 1, ".")) {
        const TableDef *qualifier = index >= 2 ? st.items[index - 2].table : nullptr;
        return qualifier ? qualifier->field(name) : nullptr;
    }
    // Walks from the innermost query outward and takes the first table that has the column. A
    // hidden row id also ends the walk, though it yields no field; otherwise a column of the same
    // name further out would lend it a wrong type.
    for (int s = item.scope; s >= 0; s = st.scopes[s].parent) {
        for (const TableDef *table : st.scopes[s].tables) {
            if (hasColumn(*table, name))
                return table->field(name);
        }
    }
    return provider.field(name);
}

// A column that starts at index, written "col" or "table.col".
int columnStartingAt(const QVector<Item> &items, int index)
{
    // For "t.c" this gives the index of c, because fieldAt expects the column itself and looks
    // back over the dot for the table.
    return isSymbol(items, index + 1, ".") ? index + 2 : index;
}

// Where the column before NOT LIKE / NOT IN / NOT BETWEEN ends.
int beforeOptionalNot(const QVector<Item> &items, int index)
{
    return isKeyword(items, index, "NOT") ? index - 1 : index;
}

// The column a placeholder is compared with: col op :P, :P op col, col LIKE :P, col IN (:P, ...),
// col BETWEEN :P AND :P2.
const FieldDef *comparedField(const Statement &st, int i, const TableDef &provider)
{
    // The cases are tried from the nearest item outward and the first match decides. When none
    // fits, as in "COUNT(x) > :P", the result is null and the placeholder stays untyped.
    const QVector<Item> &items = st.items;
    if (isComparison(items, i - 1) && hasRole(items, i - 2, Role::Name))
        return fieldAt(st, i - 2, provider);
    if (isKeyword(items, i - 1, "LIKE") || isKeyword(items, i - 1, "BETWEEN"))
        return fieldAt(st, beforeOptionalNot(items, i - 2), provider);
    // The upper bound of a range: in "d BETWEEN :A AND :B", seen from :B, AND is one back, BETWEEN
    // three and d four; with NOT before BETWEEN the column is five back.
    if (isKeyword(items, i - 1, "AND") && isKeyword(items, i - 3, "BETWEEN"))
        return fieldAt(st, beforeOptionalNot(items, i - 4), provider);
    if (isComparison(items, i + 1) && hasRole(items, i + 2, Role::Name))
        return fieldAt(st, columnStartingAt(items, i + 2), provider);
    // The shared head lets any element of "c IN (:A, :B)" find the IN and its column without
    // walking back over the list.
    const int k = st.listHeads[i];
    if (isSymbol(items, k, "(") && isKeyword(items, k - 1, "IN"))
        return fieldAt(st, beforeOptionalNot(items, k - 2), provider);
    return nullptr;
}

// INSERT INTO t (cols) VALUES (:P, ...): each placeholder that is a whole value is tied to its column.
QHash<int, const FieldDef *> insertedFields(const Statement &st, const TableDef &table)
{
    QHash<int, const FieldDef *> fields;
    const QVector<Item> &items = st.items;
    // In "INSERT INTO t (" the parenthesis is item 3 and the columns begin at 4. Without a column
    // list nothing is tied here.
    if (!isKeyword(items, 0, "INSERT") || !isSymbol(items, 3, "("))
        return fields;
    QStringList columns;
    int k = 4;
    for (; k < items.size() && !isSymbol(items, k, ")"); ++k) {
        if (items[k].role == Role::Name)
            columns << items[k].token.text;
    }
    int position = 0;
    for (; k < items.size(); ++k) {
        // Items of a subquery among the values are passed over, so their commas do not shift the
        // position.
        if (items[k].scope != 0)
            continue;
        // Both "(" at depth 0 and the commas at depth 1 belong to the value rows. In "(:A, :B),
        // (:C, :D)" the position restarts at the second row, so :C is tied to the first column
        // again; commas inside a function call are at depth 2 and do not count.
        if (isSymbol(items, k, "(") && items[k].depth == 0)
            position = 0;
        else if (isSymbol(items, k, ",") && items[k].depth == 1)
            ++position;
        // In ":A + 1" the parameter is only part of the value, so it is left to comparedField.
        const bool wholeValue = (isSymbol(items, k - 1, "(") || isSymbol(items, k - 1, ",")) &&
                                (isSymbol(items, k + 1, ")") || isSymbol(items, k + 1, ","));
        if (hasRole(items, k, Role::Parameter) && items[k].depth == 1 && wholeValue)
            fields.insert(k, table.field(columns.value(position)));
    }
    return fields;
}

QString postgresType(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
        return QStringLiteral("integer");
    case FieldType::SmallInt:
        return QStringLiteral("smallint");
    case FieldType::Float:
        return QStringLiteral("double precision");
    // A comparison as bpchar ignores trailing blanks, as padded columns need, and without a length
    // the cast does not cut the value.
    case FieldType::FixedText:
        return QStringLiteral("bpchar");
    case FieldType::Text:
    case FieldType::AnsiText:
    case FieldType::Memo:
        return QStringLiteral("varchar");
    case FieldType::DateTime:
        return QStringLiteral("timestamp");
    case FieldType::Blob:
        return QStringLiteral("bytea");
    }
    return QString();
}

// PostgreSQL infers a placeholder's type from where it stands; the cast makes it the column's
// type even inside an expression. A LIKE pattern is text whatever the column pads to.
QString placeholder(Backend backend, const FieldDef *field, bool likePattern)
{
    // SQLite takes the bare mark, as does a parameter whose column is unknown; otherwise an
    // integer column gives CAST(? AS integer).
    if (backend == Backend::Sqlite || !field)
        return QStringLiteral("?");
    const QString type = likePattern ? QStringLiteral("varchar") : postgresType(*field);
    return QStringLiteral("CAST(? AS %1)").arg(type);
}

QString itemText(Backend backend, const Item &item)
{
    switch (item.role) {
    case Role::Keyword:
        // PostgreSQL's LIKE minds case, while SQLite's ignores it for ASCII letters; ILIKE keeps
        // searches alike on both.
        return backend == Backend::Postgres && item.word == QLatin1String("LIKE") ? QStringLiteral("ILIKE")
                                                                                  : item.word;
    case Role::Function:
        // Only the word changes, since the parentheses are items of their own: ORDER BY NEWID()
        // becomes ORDER BY random(), which both backends know.
        return item.word == QLatin1String("NEWID") ? QStringLiteral("random") : item.word;
    case Role::Name:
        return quoted(item.token.text);
    case Role::Value:
        // The tokenizer has already turned '' into a single quote, so quotes are doubled again
        // here: O'Brien is written as 'O''Brien'. Without this the text would end early and the
        // rest would be read as SQL.
        if (item.token.type == SqlToken::Type::String) {
            QString contents = item.token.text;
            return QLatin1Char('\'') + contents.replace(QLatin1Char('\''), QStringLiteral("''")) +
                   QLatin1Char('\'');
        }
        return item.token.text;
    case Role::Symbol:
        return item.token.text == QLatin1String("!=") ? QStringLiteral("<>") : item.token.text;
    case Role::Parameter:
        break;
    }
    return QString();
}

// SQLite looks every placeholder up among those before it, so preparing a list of thousands
// costs the square of its length; a longer list than this travels as one JSON array instead.
constexpr int kLongestPlaceholderList = 64;

// The ")" closing an IN list made of parameters only that starts at open, when it is too long to
// give SQLite one by one; -1 otherwise.
int longParameterListEnd(Backend backend, const QVector<Item> &items, int open)
{
    if (backend != Backend::Sqlite || !isSymbol(items, open, "(") || !isKeyword(items, open - 1, "IN"))
        return -1;
    // Starts at 1 for the parameter the loop stops on; the loop adds one for each parameter with a
    // comma after it. A list of 64 keeps its placeholders, one of 65 becomes an array.
    int count = 1;
    int k = open + 1;
    for (; hasRole(items, k, Role::Parameter) && isSymbol(items, k + 1, ","); k += 2)
        ++count;
    // A list that mixes in a literal, such as (:A, 5), stops the loop at a non-parameter and keeps
    // its separate placeholders.
    const bool onlyParameters = hasRole(items, k, Role::Parameter) && isSymbol(items, k + 1, ")");
    return onlyParameters && count > kLongestPlaceholderList ? k + 1 : -1;
}

// Writes the backend SQL for every item not in skipped and records the placeholders.
void render(const Statement &st, Backend backend, const TableDef &provider, const QSet<int> &skipped,
            TranslatedStatement *out)
{
    const QVector<Item> &items = st.items;
    const QHash<int, const FieldDef *> inserted = insertedFields(st, provider);
    // The three parameter lists grow together, one entry for each parameter in the order of the
    // SQL. An entry of -1 in paramLists has its own placeholder; equal numbers from 0 up share
    // one. With "a = :X" followed by an IN list of 70, there are 71 entries, -1 and then seventy
    // zeros, but only two question marks.
    out->sql.clear();
    out->paramNames.clear();
    out->paramFields.clear();
    out->paramLists.clear();
    int lists = 0;
    bool glueNext = true;
    for (int i = 0; i < items.size(); ++i) {
        if (skipped.contains(i))
            continue;
        const Item &item = items[i];
        const int listEnd = longParameterListEnd(backend, items, i);
        if (listEnd >= 0) {
            // The elements stand in the same IN, so the column found for the first one holds for
            // the rest.
            const FieldDef *field = comparedField(st, i + 1, provider);
            for (int k = i + 1; k < listEnd; k += 2) {
                out->paramNames << items[k].token.text;
                out->paramFields << field;
                out->paramLists << lists;
            }
            ++lists;
            out->sql += QStringLiteral(" (SELECT value FROM json_each(?))");
            glueNext = false;
            // Moves onto the closing parenthesis, which the text above already contains; the loop
            // then goes on behind it.
            i = listEnd;
            continue;
        }
        QString text;
        if (item.role == Role::Parameter) {
            // A parameter that is a whole INSERT value takes its column from the column list; the
            // others are typed by what they are compared with.
            const FieldDef *field = inserted.contains(i) ? inserted.value(i) : comparedField(st, i, provider);
            out->paramNames << item.token.text;
            out->paramFields << field;
            out->paramLists << -1;
            text = placeholder(backend, field, isKeyword(items, i - 1, "LIKE"));
        } else {
            text = itemText(backend, item);
        }
        // Spaces are set anew: none before ")", "," or ".", none after "(" or ".", and none
        // between a function and its "(". So "COUNT ( x )" becomes COUNT("x"), while IN keeps a
        // space before its list.
        const bool glue = glueNext || isSymbol(items, i, ")") || isSymbol(items, i, ",") ||
                          isSymbol(items, i, ".") ||
                          (isSymbol(items, i, "(") && hasRole(items, i - 1, Role::Function));
        if (!glue)
            out->sql += QLatin1Char(' ');
        out->sql += text;
        glueNext = isSymbol(items, i, "(") || isSymbol(items, i, ".");
    }
}

int outerKeyword(const QVector<Item> &items, const char *word)
{
    // Both tests are needed: words inside plain parentheses keep scope 0 and differ only by depth.
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].scope == 0 && items[i].depth == 0 && isKeyword(items, i, word))
            return i;
    }
    return -1;
}

bool selectsAllColumns(const QVector<Item> &items, int first, int from)
{
    // The select list runs from first up to, but not including, FROM: one item for "*", three for
    // "t.*".
    const int count = from - first;
    return (count == 1 && isSymbol(items, first, "*")) ||
           (count == 3 && hasRole(items, first, Role::Name) && isSymbol(items, first + 1, ".") &&
            isSymbol(items, first + 2, "*"));
}

// True when the outer ORDER BY already has the row id as one of its terms, so it is unique.
bool ordersByColumn(const QVector<Item> &items, int orderBy, const QString &column)
{
    // Skips ORDER and BY. In "name DESC, t.id" the first term loses its DESC and is compared as
    // name; the second has three items with a dot in the middle and is compared as id.
    int termStart = orderBy + 2;
    // Runs one past the last item, so the end of the statement closes the last term just as a
    // comma does.
    for (int i = termStart; i <= items.size(); ++i) {
        if (i < items.size() && !(isSymbol(items, i, ",") && items[i].depth == 0))
            continue;
        int termEnd = i - 1;
        if (isKeyword(items, termEnd, "ASC") || isKeyword(items, termEnd, "DESC"))
            --termEnd;
        const int length = termEnd - termStart + 1;
        const bool plainColumn = length == 1 || (length == 3 && isSymbol(items, termStart + 1, "."));
        if (plainColumn && hasRole(items, termEnd, Role::Name) && sameName(items[termEnd].token.text, column))
            return true;
        termStart = i + 1;
    }
    return false;
}

// The columns an INSERT's list names, or the targets of an UPDATE's SET clause.
QVector<int> writtenColumns(const QVector<Item> &items, StatementKind kind)
{
    QVector<int> written;
    if (kind == StatementKind::Insert) {
        for (int i = 4; isSymbol(items, 3, "(") && i < items.size() && !isSymbol(items, i, ")"); ++i) {
            if (hasRole(items, i, Role::Name))
                written << i;
        }
    } else if (kind == StatementKind::Update) {
        // A target follows SET or a comma at depth 0 and is followed by "=". In "SET a = MAX(x,
        // y), b = 2" the comma inside MAX is deeper, so only a and b are found.
        for (int i = 3; i < items.size() && !(isKeyword(items, i, "WHERE") && items[i].depth == 0); ++i) {
            const bool target =
                isKeyword(items, i - 1, "SET") || (isSymbol(items, i - 1, ",") && items[i].depth == 0);
            if (target && hasRole(items, i, Role::Name) && isSymbol(items, i + 1, "="))
                written << i;
        }
    }
    return written;
}

// The server row id is no field: the client may order and find rows by it, never write it, as
// on apply. An INSERT into such a table therefore names its columns.
bool writesHiddenRowId(const QVector<Item> &items, StatementKind kind, const TableDef &table, QString *error)
{
    // Unlike the checks above, true here means refused, with the error set; callers must stop on
    // true.
    if (!table.hasHiddenRowId())
        return false;
    if (kind == StatementKind::Insert && !isSymbol(items, 3, "(")) {
        *error = QStringLiteral("an INSERT into %1 must name its columns").arg(table.name);
        return true;
    }
    for (int i : writtenColumns(items, kind)) {
        if (isHiddenRowId(table, items[i].token.text)) {
            *error = QStringLiteral("the server row id %1 of table %2 cannot be written")
                         .arg(table.hiddenRowId, table.name);
            return true;
        }
    }
    return false;
}

} // namespace

StatementTranslator::StatementTranslator(Backend backend, const TableDef &table)
    : m_backend(backend), m_table(table)
{}

bool StatementTranslator::translateQuery(const QString &command, TranslatedStatement *out,
                                         QString *error) const
{
    Statement st;
    if (!parseStatement(command, &st, error))
        return false;
    const QVector<Item> &items = st.items;
    if (!isKeyword(items, 0, "SELECT")) {
        *error = QStringLiteral("the statement must start with SELECT");
        return false;
    }
    const Scope &outer = st.scopes.first();
    // The outer query may read the provider's table alone and name it once. Subqueries were
    // checked in parseStatement and may read other catalogue tables.
    if (outer.fromClauses != 1 || !outer.onlyTablesInFrom || outer.tables.size() != 1 ||
        !sameTable(outer.tables.first(), m_table)) {
        *error = QStringLiteral("the statement must read table %1 only").arg(m_table.name);
        return false;
    }

    QSet<int> skipped;
    QString limit;
    // Index where the select list starts. For "SELECT DISTINCT TOP 5 *" it is first 2, the place
    // of TOP, and moves to 4, the "*", once TOP and its count are passed.
    int selectList = isKeyword(items, 1, "DISTINCT") ? 2 : 1;
    if (isKeyword(items, selectList, "TOP")) {
        const int count = selectList + 1;
        // Conversion to a 64-bit number refuses both "5.5" and a count too large for it; the
        // digits are then reused as they were written.
        bool whole = hasRole(items, count, Role::Value) && items[count].token.type == SqlToken::Type::Number;
        if (whole)
            items[count].token.text.toLongLong(&whole);
        if (!whole) {
            *error = QStringLiteral("TOP must be followed by a whole number");
            return false;
        }
        limit = items[count].token.text;
        skipped << selectList << selectList + 1;
        selectList += 2;
    }

    // Must come before the additions below, since rendering clears the SQL first.
    render(st, m_backend, m_table, skipped, out);
    out->kind = StatementKind::Select;
    // Always found: the check above lets through only an outer query with one FROM at its own
    // depth.
    const int from = outerKeyword(items, "FROM");
    const int orderBy = outerKeyword(items, "ORDER");
    const QString rowId = m_table.rowIdColumn();
    // Selecting whole rows gets the row id as last sort term, so rows with equal keys come in a
    // fixed order. With a row id column id, "SELECT TOP 5 * FROM t ORDER BY name" becomes SELECT *
    // FROM "t" ORDER BY "name", "id" LIMIT 5. Other select lists are left as they are, since with
    // DISTINCT or COUNT the extra term could be refused.
    if (selectsAllColumns(items, selectList, from) &&
        !(orderBy >= 0 && ordersByColumn(items, orderBy, rowId)))
        out->sql += (orderBy >= 0 ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) + quoted(rowId);
    if (!limit.isEmpty())
        out->sql += QStringLiteral(" LIMIT ") + limit;
    return true;
}

bool StatementTranslator::translateCommand(const QString &command, TranslatedStatement *out,
                                           QString *error) const
{
    Statement st;
    if (!parseStatement(command, &st, error))
        return false;
    const QVector<Item> &items = st.items;
    int target = -1;
    // Set when the item after the table starts the next part of the statement, so an alias or a
    // second table in that place is refused.
    bool targetEndsClause = false;
    StatementKind kind = StatementKind::Insert;
    if (isKeyword(items, 0, "INSERT") && isKeyword(items, 1, "INTO")) {
        target = 2;
        targetEndsClause = isSymbol(items, 3, "(") || isKeyword(items, 3, "VALUES");
    } else if (isKeyword(items, 0, "UPDATE")) {
        kind = StatementKind::Update;
        target = 1;
        targetEndsClause = isKeyword(items, 2, "SET");
    } else if (isKeyword(items, 0, "DELETE") && isKeyword(items, 1, "FROM")) {
        kind = StatementKind::Delete;
        target = 2;
        targetEndsClause = items.size() == 3 || isKeyword(items, 3, "WHERE");
    } else {
        *error = QStringLiteral("the statement must be one INSERT, UPDATE or DELETE");
        return false;
    }
    Scope &outer = st.scopes.first();
    // The FROM of a DELETE is the only one allowed in the outer statement; an "UPDATE t SET ...
    // FROM" is counted as one too many.
    const int expectedFromClauses = kind == StatementKind::Delete ? 1 : 0;
    // A statement too short to have a target yields an empty item without a table and is refused
    // here like a wrong table.
    if (!sameTable(items.value(target).table, m_table) || !targetEndsClause ||
        outer.fromClauses != expectedFromClauses) {
        *error = QStringLiteral("the statement must change table %1 only").arg(m_table.name);
        return false;
    }
    if (writesHiddenRowId(items, kind, m_table, error))
        return false;
    // INSERT and UPDATE have no FROM to name their table, so it is entered by hand before
    // rendering; names in the statement and in its subqueries then find it as the outermost scope.
    outer.tables = {&m_table};
    render(st, m_backend, m_table, {}, out);
    out->kind = kind;
    return true;
}

} // namespace xumexam
