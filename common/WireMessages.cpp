#include "WireMessages.h"

#include "CborWriter.h"
#include "NameMatch.h"
#include "WireValue.h"

#include <algorithm>
#include <limits>
#include <QCborMap>
#include <QCborParserError>
#include <QCborStreamReader>
#include <QHash>

namespace xumexam {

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
    QCborMap subMap(const QCborValue &v, const char *what)
    {
        if (v.isMap())
            return v.toMap();
        fail(QStringLiteral("%1 must be a map").arg(QLatin1String(what)));
        return QCborMap();
    }
    void fail(const QString &message)
    {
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

QVariantMap valuesFromCbor(const QCborMap &map, Reader &reader)
{
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it.key().isString()) {
            reader.fail(QStringLiteral("field names must be text"));
            break;
        }
        const QString name = it.key().toString();
        // One name in two spellings would let a check read one value and the database store the
        // other: a field is named once, in whatever letter case.
        const auto named = std::find_if(out.keyBegin(), out.keyEnd(),
                                        [&](const QString &earlier) { return sameName(earlier, name); });
        if (named != out.keyEnd()) {
            reader.fail(QStringLiteral("the field %1 is named twice in one change").arg(name));
            break;
        }
        out.insert(name, fromCbor(it.value()));
    }
    return out;
}

// Requests are written item by item too, not as a value tree: a workstation's backups and a
// campus's replays send them all day. Both kinds begin with their map, provider and command.
void writeRequestHead(CborWriter &writer, quint64 entries, const QString &provider, const QString &command)
{
    writer.startMap(entries);
    writer.latin1("provider");
    writer.text(provider);
    writer.latin1("command");
    writer.text(command);
}

// A change's field values, as valuesToCbor gives them.
void writeValues(CborWriter &writer, const QVariantMap &values)
{
    writer.startMap(quint64(values.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        writer.text(it.key());
        writeValue(writer, it.value());
    }
}

} // namespace

QByteArray encode(const CommandRequest &m)
{
    QByteArray out;
    CborWriter writer(&out);
    writeRequestHead(writer, 3, m.provider, m.command);
    writer.latin1("params");
    writer.startArray(quint64(m.params.size()));
    for (const Param &p : m.params) {
        writer.startMap(2);
        writer.latin1("name");
        writer.text(p.name);
        writer.latin1("value");
        writeValue(writer, p.value);
    }
    return out;
}

bool decode(const QByteArray &body, CommandRequest *m, QString *error)
{
    Reader r(body, error);
    if (!r.ok())
        return false;
    m->provider = r.text("provider");
    m->command = r.text("command");
    m->params.clear();
    for (const QCborValue &v : r.array("params", false)) {
        Reader p(r.subMap(v, "a parameter"), error);
        if (!r.ok())
            return false;
        Param param{p.text("name"), fromCbor(p.map().value(key("value")))};
        if (!p.ok())
            return false;
        m->params << param;
    }
    return r.ok();
}

QByteArray encode(const OpenReply &m)
{
    // Replies of many thousand rows are written cell by cell, never as one value tree.
    QByteArray out;
    out.reserve(64 + m.rows.size() * (m.fields.size() * 6 + 2) + m.rowIds.size() * 5);
    CborWriter writer(&out);
    writer.startMap(m.rowIds.isEmpty() ? 2 : 3);
    writer.latin1("fields");
    writer.startArray(quint64(m.fields.size()));
    for (const FieldDef &f : m.fields) {
        writer.startMap(3);
        writer.latin1("name");
        writer.text(f.name);
        writer.latin1("type");
        writer.text(fieldTypeName(f.type));
        writer.latin1("width");
        writer.integer(f.width);
    }
    writer.latin1("rows");
    writer.startArray(quint64(m.rows.size()));
    for (const auto &row : m.rows) {
        writer.startArray(quint64(row.size()));
        for (const QVariant &v : row)
            writeValue(writer, v);
    }
    if (!m.rowIds.isEmpty()) {
        writer.latin1("rowIds");
        writer.startArray(quint64(m.rowIds.size()));
        for (qint64 id : m.rowIds)
            writer.integer(id);
    }
    return out;
}

namespace {

// Reads an /open reply item by item into a handler. The field list must come before the rows.
// Text that repeats within a column (names, answers, marks) shares one string, so a large reply
// costs an allocation per distinct text rather than one per cell.
class OpenReplyReader
{
public:
    OpenReplyReader(const QByteArray &body, OpenReplyHandler &handler, QString *error)
        : m_stream(body), m_bodySize(body.size()), m_handler(handler), m_error(error)
    {}

    bool read()
    {
        if (m_stream.lastError() != QCborError::NoError)
            return fail(QStringLiteral("malformed body: ") + m_stream.lastError().toString());
        if (!m_stream.isMap())
            return fail(QStringLiteral("malformed body: a map was expected"));
        m_stream.enterContainer();
        bool seenIds = false;
        while (m_ok && m_stream.hasNext() && streamOk()) {
            const QCborValue key = QCborValue::fromCbor(m_stream);
            if (!streamOk())
                break;
            if (key == QCborValue(QLatin1String("rows")) && m_rowCount < 0) {
                readRows();
                continue;
            }
            const bool fields = key == QCborValue(QLatin1String("fields")) && m_fieldCount < 0;
            const bool ids = key == QCborValue(QLatin1String("rowIds")) && !seenIds;
            if (!fields && !ids) {
                m_stream.next();
                continue;
            }
            // A value cut short by a stream error is not looked at.
            const QCborValue value = QCborValue::fromCbor(m_stream);
            if (!streamOk())
                break;
            if (fields)
                readFields(value);
            else {
                seenIds = true;
                readRowIds(value);
            }
        }
        if (m_ok && streamOk())
            m_stream.leaveContainer();
        if (!m_ok || !streamOk())
            return false;
        if (m_fieldCount < 0)
            return fail(QStringLiteral("field \"fields\" must be an array"));
        if (m_rowCount < 0)
            return fail(QStringLiteral("field \"rows\" must be an array"));
        if (!m_ids.isEmpty() && m_ids.size() != m_rowCount)
            return fail(QStringLiteral("one row id per row was expected"));
        if (!m_ids.isEmpty())
            m_handler.rowIds(m_ids);
        return true;
    }

private:
    static constexpr qsizetype kLongestShared = 64;
    static constexpr qsizetype kSharedPerColumn = 4096;

    bool fail(const QString &message)
    {
        if (m_ok && m_error)
            *m_error = message;
        m_ok = false;
        return false;
    }
    bool streamOk()
    {
        if (m_stream.lastError() == QCborError::NoError)
            return true;
        return fail(QStringLiteral("malformed body: ") + m_stream.lastError().toString());
    }

    void readFields(const QCborValue &list)
    {
        Reader outer(QCborMap(), m_error);
        if (!list.isArray()) {
            fail(QStringLiteral("field \"fields\" must be an array"));
            return;
        }
        QVector<FieldDef> defs;
        for (const QCborValue &v : list.toArray()) {
            Reader f(outer.subMap(v, "a field"), m_error);
            if (!outer.ok()) {
                m_ok = false;
                return;
            }
            FieldDef def;
            def.name = f.text("name");
            if (!fieldTypeFromName(f.text("type"), &def.type))
                f.fail(QStringLiteral("unknown field type"));
            def.width = int(f.integer("width"));
            if (!f.ok()) {
                m_ok = false;
                return;
            }
            defs << def;
        }
        m_fieldCount = int(defs.size());
        m_texts.resize(m_fieldCount);
        QString problem;
        if (!m_handler.fields(defs, &problem))
            fail(problem);
    }

    void readRows()
    {
        if (m_fieldCount < 0) {
            fail(QStringLiteral("the field list must come before the rows"));
            return;
        }
        if (!m_stream.isArray()) {
            fail(QStringLiteral("field \"rows\" must be an array"));
            return;
        }
        m_rowCount = 0;
        QVector<QVariant> values(m_fieldCount);
        m_stream.enterContainer();
        while (m_ok && m_stream.hasNext() && streamOk()) {
            if (!m_stream.isArray() ||
                (m_stream.isLengthKnown() && m_stream.length() != quint64(m_fieldCount))) {
                fail(QStringLiteral("a row must hold one value per field"));
                return;
            }
            m_stream.enterContainer();
            int column = 0;
            while (m_ok && m_stream.hasNext() && streamOk()) {
                if (column >= m_fieldCount) {
                    fail(QStringLiteral("a row must hold one value per field"));
                    return;
                }
                readValue(column, &values[column]);
                ++column;
            }
            if (!m_ok || !streamOk())
                return;
            if (column != m_fieldCount) {
                fail(QStringLiteral("a row must hold one value per field"));
                return;
            }
            m_stream.leaveContainer();
            m_handler.row(values);
            ++m_rowCount;
        }
        if (m_ok && streamOk())
            m_stream.leaveContainer();
    }

    void readRowIds(const QCborValue &list)
    {
        if (!list.isArray()) {
            fail(QStringLiteral("field \"rowIds\" must be an array"));
            return;
        }
        for (const QCborValue &v : list.toArray()) {
            if (!v.isInteger()) {
                fail(QStringLiteral("row ids must be integers"));
                return;
            }
            m_ids << v.toInteger();
        }
    }

    // The bytes of the string at hand into m_bytes, its chunks joined.
    bool readChunks()
    {
        m_bytes.resize(0);
        QCborStreamReader::StringResult<qsizetype> r;
        do {
            const qsizetype size = m_stream.currentStringChunkSize();
            if (size < 0 || size > m_bodySize)
                return streamOk() && fail(QStringLiteral("malformed body: a string cannot be read"));
            const qsizetype old = m_bytes.size();
            m_bytes.resize(old + size);
            r = m_stream.readStringChunk(m_bytes.data() + old, size);
            m_bytes.resize(r.status == QCborStreamReader::Ok ? old + r.data : old);
        } while (r.status == QCborStreamReader::Ok);
        return r.status == QCborStreamReader::EndOfString ||
               (streamOk() && fail(QStringLiteral("malformed body: a string cannot be read")));
    }

    QString sharedText(int column)
    {
        if (m_bytes.size() > kLongestShared)
            return QString::fromUtf8(m_bytes);
        QHash<QByteArray, QString> &seen = m_texts[column];
        const auto found = seen.constFind(QByteArray::fromRawData(m_bytes.constData(), m_bytes.size()));
        if (found != seen.cend())
            return *found;
        const QString text = QString::fromUtf8(m_bytes);
        if (seen.size() < kSharedPerColumn)
            seen.insert(QByteArray(m_bytes.constData(), m_bytes.size()), text);
        return text;
    }

    // The same values fromCbor gives.
    void readValue(int column, QVariant *out)
    {
        *out = QVariant();
        switch (m_stream.type()) {
        case QCborStreamReader::UnsignedInteger: {
            const quint64 n = m_stream.toUnsignedInteger();
            *out =
                n > quint64(std::numeric_limits<qint64>::max()) ? QVariant(double(n)) : QVariant(qint64(n));
            m_stream.next();
            return;
        }
        case QCborStreamReader::NegativeInteger: {
            const quint64 n = quint64(m_stream.toNegativeInteger());
            *out = n > quint64(std::numeric_limits<qint64>::max()) + 1 ? QVariant(-double(n))
                                                                       : QVariant(qint64(-n));
            m_stream.next();
            return;
        }
        case QCborStreamReader::Float16:
            *out = QVariant(double(m_stream.toFloat16()));
            break;
        case QCborStreamReader::Float:
            *out = QVariant(double(m_stream.toFloat()));
            break;
        case QCborStreamReader::Double:
            *out = QVariant(m_stream.toDouble());
            break;
        case QCborStreamReader::SimpleType:
            if (m_stream.isTrue())
                *out = QVariant(qint64(1));
            else if (m_stream.isFalse())
                *out = QVariant(qint64(0));
            break;
        case QCborStreamReader::TextString:
            if (readChunks())
                *out = QVariant(sharedText(column));
            return;
        case QCborStreamReader::ByteArray:
            if (readChunks())
                *out = QVariant(QByteArray(m_bytes.constData(), m_bytes.size()));
            return;
        case QCborStreamReader::Tag: {
            const bool dateTime = m_stream.toTag() == QCborKnownTags::DateTimeString;
            m_stream.next();
            if (dateTime && m_stream.isString() && readChunks())
                *out = dateTimeFromCbor(QString::fromUtf8(m_bytes));
            else
                m_stream.next();
            return;
        }
        default:
            break;
        }
        m_stream.next();
    }

    QCborStreamReader m_stream;
    qsizetype m_bodySize;
    OpenReplyHandler &m_handler;
    QString *m_error;
    bool m_ok = true;
    int m_fieldCount = -1;
    qsizetype m_rowCount = -1;
    QVector<qint64> m_ids;
    QByteArray m_bytes;
    QVector<QHash<QByteArray, QString>> m_texts;
};

// Keeps the rows as an OpenReply.
class ReplyCollector : public OpenReplyHandler
{
public:
    explicit ReplyCollector(OpenReply *reply) : m_reply(*reply) {}
    bool fields(const QVector<FieldDef> &fields, QString *) override
    {
        m_reply.fields = fields;
        return true;
    }
    void row(QVector<QVariant> &values) override { m_reply.rows << values; }
    void rowIds(const QVector<qint64> &ids) override { m_reply.rowIds = ids; }

private:
    OpenReply &m_reply;
};

} // namespace

bool decode(const QByteArray &body, OpenReplyHandler &handler, QString *error)
{
    return OpenReplyReader(body, handler, error).read();
}

bool decode(const QByteArray &body, OpenReply *m, QString *error)
{
    *m = OpenReply();
    ReplyCollector collector(m);
    return decode(body, collector, error);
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
        if (c.rowId >= 0)
            map.insert(key("rowId"), c.rowId);
        out.append(map);
    }
    return out;
}

bool changesFromCbor(const QCborValue &value, QVector<Change> *changes, QString *error)
{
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
        change.oldValues = valuesFromCbor(c.subMap(c.map().value(key("old")), "\"old\""), c);
        change.newValues = valuesFromCbor(c.subMap(c.map().value(key("new")), "\"new\""), c);
        if (!c.ok())
            return false;
        *changes << change;
    }
    return true;
}

QByteArray encode(const ApplyRequest &m)
{
    QByteArray out;
    CborWriter writer(&out);
    writeRequestHead(writer, 4, m.provider, m.command);
    writer.latin1("maxErrors");
    writer.integer(m.maxErrors);
    writer.latin1("changes");
    writer.startArray(quint64(m.changes.size()));
    for (const Change &c : m.changes) {
        writer.startMap(c.rowId >= 0 ? 4 : 3);
        writer.latin1("kind");
        writer.text(changeKindName(c.kind));
        writer.latin1("old");
        writeValues(writer, c.oldValues);
        writer.latin1("new");
        writeValues(writer, c.newValues);
        if (c.rowId >= 0) {
            writer.latin1("rowId");
            writer.integer(c.rowId);
        }
    }
    return out;
}

bool decode(const QByteArray &body, ApplyRequest *m, QString *error)
{
    Reader r(body, error);
    if (!r.ok())
        return false;
    m->provider = r.text("provider");
    m->command = r.text("command", false);
    m->maxErrors = int(r.integer("maxErrors", false, 0));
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
    for (const QCborValue &v : r.array("errors")) {
        Reader e(r.subMap(v, "an error"), error);
        m->errors << RowError{int(e.integer("change")), e.text("message")};
        if (!r.ok() || !e.ok())
            return false;
    }
    for (const QCborValue &v : r.array("inserted")) {
        Reader i(r.subMap(v, "an inserted row"), error);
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
    m->args = r.array("args", false);
    return r.ok();
}

QByteArray encodeCallResult(const QCborValue &result)
{
    return toBytes({{key("result"), result}});
}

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
