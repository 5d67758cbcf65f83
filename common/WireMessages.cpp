/*
 * Turns the messages between client and server into CBOR maps and back. Each encode has a decode
 * that looks up the same key names, so a key must be changed on both sides together. A decode
 * wraps the body in a Reader, pulls the fields out one by one and asks ok() afterwards, since a
 * failed accessor returns a default value instead of stopping. Nested maps get a Reader of their
 * own, which shares the error string but not the failed state. After a decode that returns false,
 * the target may be partly filled.
 */
#include "WireMessages.h"

#include "WireValue.h"

#include <QCborMap>
#include <QCborParserError>

namespace xumexam {

// These words go over the wire and must match the ones changesFromCbor compares with. A value
// outside the enum gives an empty string, which that function refuses as an unknown kind.
QString changeKindName(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Insert:
        return QStringLiteral("insert");
    case ChangeKind::Modify:
        return QStringLiteral("modify");
    case ChangeKind::Delete:
        return QStringLiteral("delete");
    }
    return QString();
}

namespace wire {

namespace {

QCborValue key(const char *k)
{
    return QCborValue(QString::fromLatin1(k));
}

QByteArray toBytes(const QCborMap &map)
{
    return QCborValue(map).toCbor();
}

// Reads one message body; every accessor records the first problem it meets.
class Reader
{
public:
    Reader(const QByteArray &body, QString *error) : m_error(error)
    {
        QCborParserError parseError;
        const QCborValue v = QCborValue::fromCbor(body, &parseError);
        // On either failure m_map stays empty, so a caller that went on reading would see every
        // field as absent.
        if (parseError.error != QCborError::NoError)
            fail(QStringLiteral("malformed body: ") + parseError.errorString());
        else if (!v.isMap())
            fail(QStringLiteral("malformed body: a map was expected"));
        else
            m_map = v.toMap();
    }
    explicit Reader(const QCborMap &map, QString *error) : m_map(map), m_error(error) {}

    bool ok() const { return m_ok; }
    const QCborMap &map() const { return m_map; }

    QString text(const char *k, bool required = true)
    {
        const QCborValue v = m_map.value(key(k));
        if (v.isString())
            return v.toString();
        // An absent key reads as undefined, so an optional field may be left out, but one present
        // with the wrong type still fails. An optional "command" holding the number 5 is an error;
        // without the key the result is an empty string.
        if (required || !v.isUndefined())
            fail(QStringLiteral("field \"%1\" must be text").arg(QLatin1String(k)));
        return QString();
    }
    qint64 integer(const char *k, bool required = true, qint64 fallback = 0)
    {
        const QCborValue v = m_map.value(key(k));
        if (v.isInteger())
            return v.toInteger();
        if (required || !v.isUndefined())
            fail(QStringLiteral("field \"%1\" must be an integer").arg(QLatin1String(k)));
        return fallback;
    }
    bool boolean(const char *k)
    {
        const QCborValue v = m_map.value(key(k));
        if (v.isBool())
            return v.toBool();
        fail(QStringLiteral("field \"%1\" must be true or false").arg(QLatin1String(k)));
        return false;
    }
    QCborArray array(const char *k, bool required = true)
    {
        const QCborValue v = m_map.value(key(k));
        if (v.isArray())
            return v.toArray();
        if (required || !v.isUndefined())
            fail(QStringLiteral("field \"%1\" must be an array").arg(QLatin1String(k)));
        return QCborArray();
    }
    // Takes the value itself rather than a key, so it also serves array elements; what names the
    // element in the message. The failure is recorded in this Reader, not in the one later built
    // on the returned empty map.
    QCborMap subMap(const QCborValue &v, const char *what)
    {
        if (v.isMap())
            return v.toMap();
        fail(QStringLiteral("%1 must be a map").arg(QLatin1String(what)));
        return QCborMap();
    }
    void fail(const QString &message)
    {
        // Only the first message is kept, because later ones often just follow from it. A null
        // error pointer is allowed: the failure still shows in ok().
        if (m_ok && m_error)
            *m_error = message;
        m_ok = false;
    }

private:
    QCborMap m_map;
    QString *m_error;
    bool m_ok = true;
};

QCborMap valuesToCbor(const QVariantMap &values)
{
    QCborMap out;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out.insert(QCborValue(it.key()), toCbor(it.value()));
    return out;
}

// Stops at the first key that is not text and returns what was read so far, so the caller must
// check the reader before using the result.
QVariantMap valuesFromCbor(const QCborMap &map, Reader &reader)
{
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.key().isString()) {
            reader.fail(QStringLiteral("field names must be text"));
            break;
        }
        out.insert(it.key().toString(), fromCbor(it.value()));
    }
    return out;
}

} // namespace

QByteArray encode(const CommandRequest &m)
{
    QCborArray params;
    for (const Param &p : m.params)
        params.append(QCborMap{{key("name"), p.name}, {key("value"), toCbor(p.value)}});
    return toBytes({{key("provider"), m.provider}, {key("command"), m.command}, {key("params"), params}});
}

bool decode(const QByteArray &body, CommandRequest *m, QString *error)
{
    Reader r(body, error);
    if (!r.ok())
        return false;
    m->provider = r.text("provider");
    m->command = r.text("command");
    // The target may be a reused object, so old parameters are dropped before the new ones are
    // appended.
    m->params.clear();
    for (const QCborValue &v : r.array("params", false)) {
        Reader p(r.subMap(v, "a parameter"), error);
        // If v was no map, p sits on an empty map with a clean state of its own. Reading from it
        // would replace the message about the parameter with one about a missing name.
        if (!r.ok())
            return false;
        Param param{p.text("name"), fromCbor(p.map().value(key("value")))};
        if (!p.ok())
            return false;
        m->params << param;
    }
    // Needed even after the loop: a missing provider, or params of the wrong type, fails r without
    // entering the loop, because array() then returns an empty array.
    return r.ok();
}

QByteArray encode(const OpenReply &m)
{
    QCborArray fields;
    for (const FieldDef &f : m.fields)
        fields.append(
            QCborMap{{key("name"), f.name}, {key("type"), fieldTypeName(f.type)}, {key("width"), f.width}});
    QCborArray rows;
    // Values are written by position, in the order of the fields array, without repeating the
    // names in every row.
    for (const auto &row : m.rows) {
        QCborArray values;
        for (const QVariant &v : row)
            values.append(toCbor(v));
        rows.append(values);
    }
    QCborMap map{{key("fields"), fields}, {key("rows"), rows}};
    // The key is left out when there are no row ids, and the decode takes its absence as an empty
    // list.
    if (!m.rowIds.isEmpty()) {
        QCborArray ids;
        for (qint64 id : m.rowIds)
            ids.append(id);
        map.insert(key("rowIds"), ids);
    }
    return toBytes(map);
}

bool decode(const QByteArray &body, OpenReply *m, QString *error)
{
    Reader r(body, error);
    if (!r.ok())
        return false;
    *m = OpenReply();
    for (const QCborValue &v : r.array("fields")) {
        Reader f(r.subMap(v, "a field"), error);
        if (!r.ok())
            return false;
        FieldDef def;
        def.name = f.text("name");
        // If the type is missing, text() has already recorded that, and this second failure does
        // not replace the message.
        if (!fieldTypeFromName(f.text("type"), &def.type))
            f.fail(QStringLiteral("unknown field type"));
        def.width = int(f.integer("width"));
        if (!f.ok())
            return false;
        m->fields << def;
    }
    for (const QCborValue &v : r.array("rows")) {
        // The fields must be decoded before the rows, since their count is the measure here: with
        // 3 fields, a row of 2 values is refused.
        if (!v.isArray() || v.toArray().size() != m->fields.size()) {
            r.fail(QStringLiteral("a row must hold one value per field"));
            return false;
        }
        QVector<QVariant> row;
        row.reserve(m->fields.size());
        for (const QCborValue &value : v.toArray())
            row << fromCbor(value);
        m->rows << row;
    }
    for (const QCborValue &v : r.array("rowIds", false))
        m->rowIds << v.toInteger();
    // Ids belong to rows by index, so 3 rows with 2 ids are refused. No ids at all is valid.
    if (r.ok() && !m->rowIds.isEmpty() && m->rowIds.size() != m->rows.size())
        r.fail(QStringLiteral("one row id per row was expected"));
    return r.ok();
}

QByteArray encode(const ExecuteReply &m)
{
    return toBytes({{key("rowsAffected"), m.rowsAffected}});
}

bool decode(const QByteArray &body, ExecuteReply *m, QString *error)
{
    Reader r(body, error);
    if (!r.ok())
        return false;
    m->rowsAffected = r.integer("rowsAffected");
    return r.ok();
}

QCborValue changesToCbor(const QVector<Change> &changes)
{
    QCborArray out;
    for (const Change &c : changes) {
        QCborMap map{{key("kind"), changeKindName(c.kind)},
                     {key("old"), valuesToCbor(c.oldValues)},
                     {key("new"), valuesToCbor(c.newValues)}};
        // A negative rowId means none and is not sent; the decode then falls back to -1. Zero
        // counts as an id and is written.
        if (c.rowId >= 0)
            map.insert(key("rowId"), c.rowId);
        out.append(map);
    }
    return out;
}

bool changesFromCbor(const QCborValue &value, QVector<Change> *changes, QString *error)
{
    // This Reader has no body to read; it only lends fail() and subMap() for reporting problems
    // with the array and its elements.
    Reader outer(QCborMap(), error);
    if (!value.isArray()) {
        outer.fail(QStringLiteral("the change packet must be an array"));
        return false;
    }
    changes->clear();
    for (const QCborValue &v : value.toArray()) {
        Reader c(outer.subMap(v, "a change"), error);
        if (!outer.ok())
            return false;
        Change change;
        const QString kind = c.text("kind");
        if (kind == QLatin1String("insert"))
            change.kind = ChangeKind::Insert;
        else if (kind == QLatin1String("modify"))
            change.kind = ChangeKind::Modify;
        else if (kind == QLatin1String("delete"))
            change.kind = ChangeKind::Delete;
        else
            c.fail(QStringLiteral("unknown change kind \"%1\"").arg(kind));
        change.rowId = c.integer("rowId", false, -1);
        // Both maps must be present for every kind of change, so an insert still carries an "old"
        // map, if only an empty one. Passing c along lets a bad field name inside them fail this
        // change.
        change.oldValues = valuesFromCbor(c.subMap(c.map().value(key("old")), "\"old\""), c);
        change.newValues = valuesFromCbor(c.subMap(c.map().value(key("new")), "\"new\""), c);
        // One check covers kind, rowId and both maps, and the message is that of the first to
        // fail. Changes before the bad one stay in the list.
        if (!c.ok())
            return false;
        *changes << change;
    }
    return true;
}

QByteArray encode(const ApplyRequest &m)
{
    return toBytes({{key("provider"), m.provider},
                    {key("command"), m.command},
                    {key("maxErrors"), m.maxErrors},
                    {key("changes"), changesToCbor(m.changes)}});
}

bool decode(const QByteArray &body, ApplyRequest *m, QString *error)
{
    Reader r(body, error);
    if (!r.ok())
        return false;
    m->provider = r.text("provider");
    m->command = r.text("command", false);
    m->maxErrors = int(r.integer("maxErrors", false, 0));
    // Must come before the changes are read: changesFromCbor starts with a fresh state, so its
    // result would hide a failure recorded in r and its message could overwrite the earlier one.
    if (!r.ok())
        return false;
    return changesFromCbor(r.map().value(key("changes")), &m->changes, error);
}

QByteArray encode(const ApplyReply &m)
{
    QCborArray errors;
    for (const RowError &e : m.errors)
        errors.append(QCborMap{{key("change"), e.change}, {key("message"), e.message}});
    QCborArray inserted;
    for (const InsertedRow &i : m.inserted)
        inserted.append(QCborMap{{key("change"), i.change}, {key("rowId"), i.rowId}});
    return toBytes({{key("committed"), m.committed}, {key("errors"), errors}, {key("inserted"), inserted}});
}

bool decode(const QByteArray &body, ApplyReply *m, QString *error)
{
    Reader r(body, error);
    if (!r.ok())
        return false;
    *m = ApplyReply();
    m->committed = r.boolean("committed");
    // Both lists are required, even when empty; the encode writes them in every reply.
    for (const QCborValue &v : r.array("errors")) {
        Reader e(r.subMap(v, "an error"), error);
        m->errors << RowError{int(e.integer("change")), e.text("message")};
        // r fails when the element is no map, e when one of its fields is wrong, so both have to
        // be asked.
        if (!r.ok() || !e.ok())
            return false;
    }
    for (const QCborValue &v : r.array("inserted")) {
        Reader i(r.subMap(v, "an inserted row"), error);
        // Calls inside braces run from left to right, so a bad change number is reported before a
        // bad rowId.
        m->inserted << InsertedRow{int(i.integer("change")), i.integer("rowId")};
        if (!r.ok() || !i.ok())
            return false;
    }
    return r.ok();
}

QByteArray encode(const CallRequest &m)
{
    return toBytes({{key("method"), m.method}, {key("args"), m.args}});
}

bool decode(const QByteArray &body, CallRequest *m, QString *error)
{
    Reader r(body, error);
    if (!r.ok())
        return false;
    m->method = r.text("method");
    // The arguments may be absent for a method that takes none. They stay CBOR values here and are
    // not checked further.
    m->args = r.array("args", false);
    return r.ok();
}

// The result is wrapped in a map because Reader accepts nothing else as a body; this way a plain
// number or text can be returned too.
QByteArray encodeCallResult(const QCborValue &result)
{
    return toBytes({{key("result"), result}});
}

// Only a malformed body fails. Without a "result" key the call succeeds and *result becomes an
// undefined value.
bool decodeCallResult(const QByteArray &body, QCborValue *result, QString *error)
{
    Reader r(body, error);
    if (!r.ok())
        return false;
    *result = r.map().value(key("result"));
    return true;
}

QByteArray encode(const WireError &m)
{
    return toBytes({{key("code"), m.code}, {key("message"), m.message}});
}

bool decode(const QByteArray &body, WireError *m, QString *error)
{
    Reader r(body, error);
    if (!r.ok())
        return false;
    m->code = r.text("code");
    m->message = r.text("message");
    return r.ok();
}

} // namespace wire
} // namespace xumexam
