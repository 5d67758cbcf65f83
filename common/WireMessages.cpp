/*
 * Turns requests and replies into CBOR bodies and back. Command and apply requests and the rows of
 * an open reply are written straight through a CborWriter and read item by item from a
 * QCborStreamReader; the short replies, call requests and errors are built as a QCborMap and read
 * back through Reader. A decoder that returns false leaves its message in the caller's error
 * string, if one was given, and its output may be half filled. The streaming writers state a map's
 * or array's size before its content, so the count and what follows must be changed together.
 * Batches nest the single bodies: whole command requests one way, whole open replies the other.
 */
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

// These words are the wire form of a change's kind. RequestReader::readChange and changesFromCbor
// compare with the same three literals, so a new kind or a new spelling has to go into all three
// places.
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
    // Reached only by a value outside the three kinds; the empty name it gives is refused by both
    // readers as an unknown change kind.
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
// The value fromCbor gives for a number, true or false (null for another simple value); false,
// with out null, for any other item. The item is not consumed.
bool scalarFromCbor(const QCborStreamReader &stream, QVariant *out)
{
    *out = QVariant();
    // The item's type must be tested before a value is taken, since the stream's toX() functions
    // are valid only for their own type. None of them moves the stream on, so the caller steps
    // past the item after a true result.
    switch (stream.type()) {
    case QCborStreamReader::UnsignedInteger: {
        // CBOR's unsigned range is twice as wide as qint64's. 9223372036854775807 still comes out
        // as an integer, while 9223372036854775808 becomes a double and may lose its last digits.
        const quint64 n = stream.toUnsignedInteger();
        *out = n > quint64(std::numeric_limits<qint64>::max()) ? QVariant(double(n)) : QVariant(qint64(n));
        return true;
    }
    case QCborStreamReader::NegativeInteger: {
        // The stream gives the magnitude, so -5 arrives as 5. The negation is done unsigned: for
        // 9223372036854775808, which has no positive qint64, -n keeps the same bits and the cast
        // yields the lowest qint64, hence the limit one higher than for positive numbers.
        const quint64 n = quint64(stream.toNegativeInteger());
        *out =
            n > quint64(std::numeric_limits<qint64>::max()) + 1 ? QVariant(-double(n)) : QVariant(qint64(-n));
        return true;
    }
    case QCborStreamReader::Float16:
        *out = QVariant(double(stream.toFloat16()));
        return true;
    case QCborStreamReader::Float:
        *out = QVariant(double(stream.toFloat()));
        return true;
    case QCborStreamReader::Double:
        *out = QVariant(stream.toDouble());
        return true;
    // True and false become the integers 1 and 0, not a bool variant. Null and undefined need no
    // branch because out was emptied at the top, and they still count as read.
    case QCborStreamReader::SimpleType:
        if (stream.isTrue())
            *out = QVariant(qint64(1));
        else if (stream.isFalse())
            *out = QVariant(qint64(0));
        return true;
    default:
        return false;
    }
}

// Reads fields from a map that is already in memory. An accessor that finds a wrong or missing
// field returns an empty or fallback value and clears ok(), so a decoder may read several fields
// in a row and test ok() once at the end.
class Reader
{
public:
    // When parsing fails or the body is no map, m_map stays empty and ok() is false. A decoder
    // that read on would get failures from the required fields too, but the message set here would
    // stay.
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
    // For a map nested in another. It writes to the same error string but has its own ok flag, so
    // a failure in the nested reader does not show in the outer one and both have to be tested.
    explicit Reader(const QCborMap &map, QString *error) : m_map(map), m_error(error) {}

    bool ok() const { return m_ok; }
    const QCborMap &map() const { return m_map; }

    // With required false an absent field quietly gives an empty string, but a field that is
    // present with another type still fails. A missing key shows as an undefined value, which is
    // how the two are told apart.
    QString text(const char *k, bool required = true)
    {
        const QCborValue v = m_map.value(key(k));
        if (v.isString())
            return v.toString();
        if (required || !v.isUndefined())
            fail(QStringLiteral("field \"%1\" must be text").arg(QLatin1String(k)));
        return QString();
    }
    // The fallback stands in for an absent optional field, as -1 does for a change without a row
    // id. A double such as 3.0 is not taken for an integer.
    qint64 integer(const char *k, bool required = true, qint64 fallback = 0)
    {
        const QCborValue v = m_map.value(key(k));
        if (v.isInteger())
            return v.toInteger();
        if (required || !v.isUndefined())
            fail(QStringLiteral("field \"%1\" must be an integer").arg(QLatin1String(k)));
        return fallback;
    }
    // There is no optional form: an absent field fails like one of the wrong type, and 0 or 1 do
    // not pass for a bool.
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
    // An absent key reaches this as an undefined value and is refused like any other value that is
    // no map, so looking up a key and passing the result on also checks that it is there.
    QCborMap subMap(const QCborValue &v, const char *what)
    {
        if (v.isMap())
            return v.toMap();
        fail(QStringLiteral("%1 must be a map").arg(QLatin1String(what)));
        return QCborMap();
    }
    // The first message is kept because later failures often only follow from it, such as fields
    // missing from a map that could not be parsed.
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

// The tree form of writeValues, used where a change list is built as a value by changesToCbor.
QCborMap valuesToCbor(const QVariantMap &values)
{
    QCborMap out;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out.insert(QCborValue(it.key()), toCbor(it.value()));
    return out;
}

// After a failure the fields read so far are still returned, so the caller has to test the reader
// before it uses the map.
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
        // out sorts its names by exact spelling, so looking the name up would miss the same name
        // in another letter case; hence the search over all earlier keys with sameName.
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
    // entries counts the two pairs written here as well as those the caller adds: 3 for a command
    // with its params, 4 for an apply with maxErrors and changes.
    writer.startMap(entries);
    writer.latin1("provider");
    writer.text(provider);
    writer.latin1("command");
    writer.text(command);
}

// A change's field values, as valuesToCbor gives them.
void writeValues(CborWriter &writer, const QVariantMap &values)
{
    // The map's size goes out first, then exactly one name and one value per entry.
    writer.startMap(quint64(values.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        writer.text(it.key());
        writeValue(writer, it.value());
    }
}

// Reads a request item by item, as the replies are read: a map's keys in any order, the first of
// a repeated key taken, keys not known passed over.
class RequestReader
{
public:
    // The stream is held by reference and read from where it stands, so one reader can take
    // several requests in a row, as the batch decoder does.
    RequestReader(QCborStreamReader &stream, QString *error) : m_stream(stream), m_error(error) {}

    // Always returns false, so it can end a condition: in "provider || fail(...)" the message is
    // set only when the field was missing and the whole expression turns false.
    bool fail(const QString &message)
    {
        if (m_ok && m_error)
            *m_error = message;
        m_ok = false;
        return false;
    }
    // Passes over one item, a whole array or map included. It is also how a scalar is consumed
    // after its value was taken, as taking it does not move the stream.
    bool skip()
    {
        m_stream.next();
        return streamOk();
    }

    // The map at hand: each key goes to onKey, which reads or skips its value.
    template <typename OnKey> bool readMap(OnKey onKey, const char *what = nullptr)
    {
        if (!streamOk())
            return false;
        if (!m_stream.isMap())
            return fail(what ? QStringLiteral("%1 must be a map").arg(QLatin1String(what))
                             : QStringLiteral("malformed body: a map was expected"));
        // Inside the container the stream hands out keys and values in turn, with nothing to mark
        // which is which. onKey must therefore consume exactly one item, or the next turn would
        // take a value for a key.
        m_stream.enterContainer();
        while (m_stream.hasNext() && streamOk()) {
            QString key;
            if (m_stream.type() != QCborStreamReader::TextString)
                return fail(QStringLiteral("field names must be text"));
            if (!readText(&key) || !onKey(key))
                return false;
        }
        // A body cut short can end the loop without its end having been reached. leaveContainer()
        // may be called only once every element has been consumed, so the error is looked for
        // first.
        if (!streamOk())
            return false;
        m_stream.leaveContainer();
        return streamOk();
    }
    // Works as readMap does for an array: onElement must consume exactly one element each time it
    // is called. If it returns false the read ends at once with the stream still inside the array,
    // so nothing more can be read from it.
    template <typename OnElement> bool readArray(const char *field, OnElement onElement)
    {
        if (!streamOk())
            return false;
        if (!m_stream.isArray())
            return fail(QStringLiteral("field \"%1\" must be an array").arg(QLatin1String(field)));
        m_stream.enterContainer();
        while (m_stream.hasNext() && streamOk()) {
            if (!onElement())
                return false;
        }
        if (!streamOk())
            return false;
        m_stream.leaveContainer();
        return streamOk();
    }

    // The type is tested before reading so that a number or null is reported under the field's
    // name and not as a string that cannot be read.
    bool textField(const char *field, QString *out)
    {
        if (m_stream.type() != QCborStreamReader::TextString)
            return fail(QStringLiteral("field \"%1\" must be text").arg(QLatin1String(field)));
        return readText(out);
    }
    // Stricter than readValue: an unsigned number above the qint64 range is refused here, where
    // readValue would go on with a double, and so is a floating point number.
    bool integerField(const char *field, qint64 *out)
    {
        if (m_stream.isUnsignedInteger() &&
            m_stream.toUnsignedInteger() <= quint64(std::numeric_limits<qint64>::max()))
            *out = qint64(m_stream.toUnsignedInteger());
        else if (m_stream.isNegativeInteger() &&
                 quint64(m_stream.toNegativeInteger()) <= quint64(std::numeric_limits<qint64>::max()) + 1)
            *out = qint64(-quint64(m_stream.toNegativeInteger()));
        else
            return fail(QStringLiteral("field \"%1\" must be an integer").arg(QLatin1String(field)));
        return skip();
    }

    // A field value or parameter: the values fromCbor gives for the same item.
    bool readValue(QVariant *out)
    {
        // This call also empties out, so the branches below that set nothing leave a null value
        // behind.
        if (scalarFromCbor(m_stream, out))
            return skip();
        switch (m_stream.type()) {
        case QCborStreamReader::TextString: {
            QString text;
            if (!readText(&text))
                return false;
            *out = QVariant(text);
            return true;
        }
        case QCborStreamReader::ByteArray: {
            QByteArray bytes;
            // The stream delivers a string in chunks. Even one sent whole gives Ok once and
            // EndOfString on the next call, so the loop has to run until the status changes, and
            // only EndOfString means the string is complete.
            auto r = m_stream.readByteArray();
            while (r.status == QCborStreamReader::Ok) {
                bytes += r.data;
                r = m_stream.readByteArray();
            }
            // Both sides of this lead to false: streamOk() records the stream's own error if there
            // is one, and the general message is used only when there is none.
            if (r.status != QCborStreamReader::EndOfString)
                return streamOk() && fail(QStringLiteral("malformed body: a string cannot be read"));
            *out = QVariant(bytes);
            return true;
        }
        case QCborStreamReader::Tag: {
            // The tag stands before its value as an item of its own, so it has to be read before
            // skip() moves on to the value it belongs to.
            const bool dateTime = m_stream.toTag() == QCborKnownTags::DateTimeString;
            if (!skip())
                return false;
            // Only a text under the date-time tag becomes a date; in other cases out stays null.
            if (!dateTime || m_stream.type() != QCborStreamReader::TextString)
                return skip();
            QString text;
            if (!readText(&text))
                return false;
            *out = dateTimeFromCbor(text);
            return true;
        }
        default:
            break;
        }
        // An array or a map is no field value: it is passed over whole and the value counts as
        // null, without an error.
        return skip();
    }

    // Begins at the map the stream stands on, so it serves a single request as well as one element
    // of a batch.
    bool readCommand(CommandRequest *m)
    {
        *m = CommandRequest();
        bool provider = false, command = false, params = false;
        // Each flag is set before its value is read, so a second "provider" fails the test, falls
        // through to skip() and cannot replace the first. The flags also tell afterwards which
        // fields were there: provider and command must be, while a request without params has an
        // empty list.
        return readMap([&](const QString &key) {
                   if (key == QLatin1String("provider") && !provider)
                       return (provider = true) && textField("provider", &m->provider);
                   if (key == QLatin1String("command") && !command)
                       return (command = true) && textField("command", &m->command);
                   if (key == QLatin1String("params") && !params)
                       return (params = true) && readArray("params", [&] { return readParam(m); });
                   return skip();
               }) &&
               (provider || fail(QStringLiteral("field \"provider\" must be text"))) &&
               (command || fail(QStringLiteral("field \"command\" must be text")));
    }

    // Only provider and changes are demanded at the end. Without command or maxErrors the request
    // keeps the values a fresh ApplyRequest has.
    bool readApply(ApplyRequest *m)
    {
        *m = ApplyRequest();
        bool provider = false, command = false, maxErrors = false, changes = false;
        return readMap([&](const QString &key) {
                   if (key == QLatin1String("provider") && !provider)
                       return (provider = true) && textField("provider", &m->provider);
                   if (key == QLatin1String("command") && !command)
                       return (command = true) && textField("command", &m->command);
                   if (key == QLatin1String("maxErrors") && !maxErrors) {
                       qint64 n = 0;
                       maxErrors = true;
                       if (!integerField("maxErrors", &n))
                           return false;
                       m->maxErrors = int(n);
                       return true;
                   }
                   if (key == QLatin1String("changes") && !changes) {
                       changes = true;
                       // Tested here, ahead of the same test in readArray, to give the message
                       // that is also used when the packet is missing altogether and by
                       // changesFromCbor.
                       if (!m_stream.isArray())
                           return fail(QStringLiteral("the change packet must be an array"));
                       return readArray("changes", [&] { return readChange(m); });
                   }
                   return skip();
               }) &&
               (provider || fail(QStringLiteral("field \"provider\" must be text"))) &&
               (changes || fail(QStringLiteral("the change packet must be an array")));
    }

private:
    // Unlike its namesake in OpenReplyReader this also returns false after an earlier fail(), so a
    // loop that tests it stops for either reason.
    bool streamOk()
    {
        if (m_stream.lastError() == QCborError::NoError)
            return m_ok;
        return fail(QStringLiteral("malformed body: ") + m_stream.lastError().toString());
    }

    // The text string at hand, its chunks joined.
    bool readText(QString *out)
    {
        out->clear();
        // Same loop as for byte strings: chunks are added until the status is no longer Ok, and
        // the text counts only if that status is EndOfString.
        auto r = m_stream.readString();
        while (r.status == QCborStreamReader::Ok) {
            *out += r.data;
            r = m_stream.readString();
        }
        return r.status == QCborStreamReader::EndOfString ||
               (streamOk() && fail(QStringLiteral("malformed body: a string cannot be read")));
    }

    bool readParam(CommandRequest *m)
    {
        Param param;
        bool name = false, value = false;
        if (!readMap(
                [&](const QString &key) {
                    if (key == QLatin1String("name") && !name)
                        return (name = true) && textField("name", &param.name);
                    if (key == QLatin1String("value") && !value)
                        return (value = true) && readValue(&param.value);
                    return skip();
                },
                "a parameter"))
            return false;
        // Only the name is demanded. A parameter sent without a value is kept with a null one.
        if (!name)
            return fail(QStringLiteral("field \"name\" must be text"));
        m->params << param;
        return true;
    }

    // Fills a map that starts out empty. Its keys are sorted by exact spelling, so a plain lookup
    // would not find the same name in another case; each new name is compared with all earlier
    // ones instead.
    bool readValues(QVariantMap *values, const char *what)
    {
        return readMap(
            [&](const QString &key) {
                QVariant value;
                if (!readValue(&value))
                    return false;
                // One name in two spellings would let a check read one value and the database
                // store the other: a field is named once, in whatever letter case.
                for (auto it = values->keyBegin(); it != values->keyEnd(); ++it) {
                    if (sameName(*it, key))
                        return fail(QStringLiteral("the field %1 is named twice in one change").arg(key));
                }
                values->insert(key, value);
                return true;
            },
            what);
    }

    // The change is built apart and added to the request only when its map has been read to the
    // end and found complete, so a refused change never joins the list.
    bool readChange(ApplyRequest *m)
    {
        Change change;
        bool kind = false, rowId = false, oldValues = false, newValues = false;
        if (!readMap(
                [&](const QString &key) {
                    if (key == QLatin1String("kind") && !kind) {
                        QString name;
                        kind = true;
                        if (!textField("kind", &name))
                            return false;
                        if (name == QLatin1String("insert"))
                            change.kind = ChangeKind::Insert;
                        else if (name == QLatin1String("modify"))
                            change.kind = ChangeKind::Modify;
                        else if (name == QLatin1String("delete"))
                            change.kind = ChangeKind::Delete;
                        else
                            return fail(QStringLiteral("unknown change kind \"%1\"").arg(name));
                        return true;
                    }
                    // Optional: without it the change keeps the row id a fresh Change has.
                    if (key == QLatin1String("rowId") && !rowId)
                        return (rowId = true) && integerField("rowId", &change.rowId);
                    if (key == QLatin1String("old") && !oldValues)
                        return (oldValues = true) && readValues(&change.oldValues, "\"old\"");
                    if (key == QLatin1String("new") && !newValues)
                        return (newValues = true) && readValues(&change.newValues, "\"new\"");
                    return skip();
                },
                "a change"))
            return false;
        if (!kind)
            return fail(QStringLiteral("field \"kind\" must be text"));
        // Both maps must be there even when one has nothing to say; the encoder writes an empty
        // map in that case.
        if (!oldValues)
            return fail(QStringLiteral("\"old\" must be a map"));
        if (!newValues)
            return fail(QStringLiteral("\"new\" must be a map"));
        m->changes << change;
        return true;
    }

    QCborStreamReader &m_stream;
    QString *m_error;
    bool m_ok = true;
};

} // namespace

QByteArray encode(const CommandRequest &m)
{
    QByteArray out;
    CborWriter writer(&out);
    // The 3 covers provider, command and the params written below.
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

// Resets m before reading, through readCommand, so nothing of an earlier request is left in it.
bool decode(const QByteArray &body, CommandRequest *m, QString *error)
{
    QCborStreamReader stream(body);
    RequestReader r(stream, error);
    return r.readCommand(m);
}

bool decode(const QByteArray &body, OpenBatchRequest *m, QString *error)
{
    QCborStreamReader stream(body);
    RequestReader r(stream, error);
    // The decoded opens are appended one at a time, so what the caller had in the list must go
    // first.
    m->opens.clear();
    bool seen = false;
    return r.readMap([&](const QString &key) {
        if (key != QLatin1String("opens") || seen)
            return r.skip();
        seen = true;
        return r.readArray("opens", [&] {
            // A fresh request for each element; one that cannot be read ends the whole batch, with
            // the earlier ones already in m.
            CommandRequest open;
            if (!r.readCommand(&open))
                return false;
            m->opens << open;
            return true;
        });
    }) && (seen || r.fail(QStringLiteral("field \"opens\" must be an array")));
}

QByteArray encode(const OpenReply &m)
{
    // Replies of many thousand rows are written cell by cell, never as one value tree.
    QByteArray out;
    // A guess to spare repeated growth, not a limit: six bytes a cell, two a row, five an id and
    // 64 for the rest. For 1000 rows of 10 fields with ids that is 64 + 1000 * 62 + 5000 = 67064
    // bytes.
    out.reserve(64 + m.rows.size() * (m.fields.size() * 6 + 2) + m.rowIds.size() * 5);
    CborWriter writer(&out);
    // The third entry is rowIds, written below under the same condition; the two tests have to
    // agree or the map's size is wrong.
    writer.startMap(m.rowIds.isEmpty() ? 2 : 3);
    // The fields must go out before the rows: OpenReplyReader refuses rows whose field list it has
    // not seen.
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
    // Without ids the key is left out, and on reading the handler's rowIds() is then not called.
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
    // The stream stands at the reply's map; it is left after it.
    OpenReplyReader(QCborStreamReader &stream, qsizetype bodySize, OpenReplyHandler &handler, QString *error)
        : m_stream(stream), m_bodySize(bodySize), m_handler(handler), m_error(error)
    {}

    // Takes the rows cell by cell from the stream, while fields and rowIds are first read whole as
    // values. The helpers return nothing and report through m_ok, which is why the loop tests it
    // along with the stream.
    bool read()
    {
        if (m_stream.lastError() != QCborError::NoError)
            return fail(QStringLiteral("malformed body: ") + m_stream.lastError().toString());
        if (!m_stream.isMap())
            return fail(QStringLiteral("malformed body: a map was expected"));
        m_stream.enterContainer();
        bool seenIds = false;
        while (m_ok && m_stream.hasNext() && streamOk()) {
            // The key is read as a value of whatever type. One that is no text equals none of the
            // three names and is passed over, not refused as in RequestReader.
            const QCborValue key = QCborValue::fromCbor(m_stream);
            if (!streamOk())
                break;
            // A count below zero means not seen yet, so a second "rows" or "fields" fails its test
            // and is skipped further down.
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
        // Missing lists can only be told once the map has ended. An empty array is not missing: it
        // sets its count to 0.
        if (m_fieldCount < 0)
            return fail(QStringLiteral("field \"fields\" must be an array"));
        if (m_rowCount < 0)
            return fail(QStringLiteral("field \"rows\" must be an array"));
        // Checked at the end because rowIds may stand before or after the rows. Three ids for four
        // rows fail, but by then the handler has been given all four rows; an empty id list counts
        // as none.
        if (!m_ids.isEmpty() && m_ids.size() != m_rowCount)
            return fail(QStringLiteral("one row id per row was expected"));
        // The ids therefore reach the handler after the last row, wherever they stood in the body.
        if (!m_ids.isEmpty())
            m_handler.rowIds(m_ids);
        return true;
    }

private:
    // Counted in UTF-8 bytes, not characters. Longer texts are converted anew for every cell.
    static constexpr qsizetype kLongestShared = 64;
    // Limits the memory a column of mostly different texts can take: once it holds 4096, further
    // new texts are not remembered, while those already known are still shared.
    static constexpr qsizetype kSharedPerColumn = 4096;

    bool fail(const QString &message)
    {
        if (m_ok && m_error)
            *m_error = message;
        m_ok = false;
        return false;
    }
    // Looks at the stream alone and stays true after a fail() of this class's own, so the loops
    // test m_ok beside it.
    bool streamOk()
    {
        if (m_stream.lastError() == QCborError::NoError)
            return true;
        return fail(QStringLiteral("malformed body: ") + m_stream.lastError().toString());
    }

    void readFields(const QCborValue &list)
    {
        // An empty map, as this reader serves only to check and report list elements that are no
        // maps.
        Reader outer(QCborMap(), m_error);
        if (!list.isArray()) {
            fail(QStringLiteral("field \"fields\" must be an array"));
            return;
        }
        QVector<FieldDef> defs;
        for (const QCborValue &v : list.toArray()) {
            Reader f(outer.subMap(v, "a field"), m_error);
            // The readers here write into the shared error string but not into m_ok, so their
            // failure has to be carried over by hand. Returning before f is used also keeps its
            // complaints about an empty map from replacing the message.
            if (!outer.ok()) {
                m_ok = false;
                return;
            }
            FieldDef def;
            def.name = f.text("name");
            // When "type" is missing altogether, f.text() has already recorded that, and f keeps
            // it over the message given here.
            if (!fieldTypeFromName(f.text("type"), &def.type))
                f.fail(QStringLiteral("unknown field type"));
            def.width = int(f.integer("width"));
            if (!f.ok()) {
                m_ok = false;
                return;
            }
            defs << def;
        }
        // From here on the rows may be read. Each column gets its own table of shared texts, which
        // sharedText finds by column number.
        m_fieldCount = int(defs.size());
        m_texts.resize(m_fieldCount);
        QString problem;
        // The handler may refuse the fields; its reason becomes the error and no row is read.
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
        // Marks the rows as seen even when the array is empty.
        m_rowCount = 0;
        // One buffer serves all rows. The handler gets it as a changeable reference, but must
        // leave its size alone, because the next row is written into the same cells.
        QVector<QVariant> values(m_fieldCount);
        m_stream.enterContainer();
        while (m_ok && m_stream.hasNext() && streamOk()) {
            // A row that states its length is refused before any cell is read. One of open length
            // passes here and is counted in the loop below.
            if (!m_stream.isArray() ||
                (m_stream.isLengthKnown() && m_stream.length() != quint64(m_fieldCount))) {
                fail(QStringLiteral("a row must hold one value per field"));
                return;
            }
            m_stream.enterContainer();
            int column = 0;
            while (m_ok && m_stream.hasNext() && streamOk()) {
                // Stops a row of open length before it would write past the last cell: with 3
                // fields, the fourth value is refused here.
                if (column >= m_fieldCount) {
                    fail(QStringLiteral("a row must hold one value per field"));
                    return;
                }
                readValue(column, &values[column]);
                ++column;
            }
            if (!m_ok || !streamOk())
                return;
            // The other side of the count: a row of open length that ended too early, whose last
            // cells would still hold the values of the row before.
            if (column != m_fieldCount) {
                fail(QStringLiteral("a row must hold one value per field"));
                return;
            }
            m_stream.leaveContainer();
            // The handler sees only complete rows, in the order of the body. A fault in a later
            // row does not take the earlier ones back.
            m_handler.row(values);
            ++m_rowCount;
        }
        if (m_ok && streamOk())
            m_stream.leaveContainer();
    }

    // Only collects the ids. Whether their number fits the rows is settled in read(), as the rows
    // may not have been read yet.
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
        // Setting the size to 0 keeps the memory, so one buffer serves the strings of the whole
        // reply.
        m_bytes.resize(0);
        QCborStreamReader::StringResult<qsizetype> r;
        do {
            const qsizetype size = m_stream.currentStringChunkSize();
            // The size comes from the body and is not yet backed by data. No chunk can be longer
            // than the body that holds it, so a larger claim is refused before memory is set aside
            // for it.
            if (size < 0 || size > m_bodySize)
                return streamOk() && fail(QStringLiteral("malformed body: a string cannot be read"));
            const qsizetype old = m_bytes.size();
            m_bytes.resize(old + size);
            r = m_stream.readStringChunk(m_bytes.data() + old, size);
            // Cuts the buffer to what was really read. For chunks of 2 and 3 bytes it grows to 2,
            // then 5; the last turn brings EndOfString and leaves it at 5.
            m_bytes.resize(r.status == QCborStreamReader::Ok ? old + r.data : old);
        } while (r.status == QCborStreamReader::Ok);
        return r.status == QCborStreamReader::EndOfString ||
               (streamOk() && fail(QStringLiteral("malformed body: a string cannot be read")));
    }

    QString sharedText(int column)
    {
        // Long texts seldom repeat enough to pay for hashing and keeping them.
        if (m_bytes.size() > kLongestShared)
            return QString::fromUtf8(m_bytes);
        QHash<QByteArray, QString> &seen = m_texts[column];
        // The search key borrows the buffer's bytes without copying them, which makes a repeated
        // text cost no allocation. It may be used for the lookup only.
        const auto found = seen.constFind(QByteArray::fromRawData(m_bytes.constData(), m_bytes.size()));
        if (found != seen.cend())
            return *found;
        const QString text = QString::fromUtf8(m_bytes);
        // What is stored needs a key with bytes of its own, since m_bytes is overwritten by the
        // next string.
        if (seen.size() < kSharedPerColumn)
            seen.insert(QByteArray(m_bytes.constData(), m_bytes.size()), text);
        return text;
    }

    // The same values fromCbor gives.
    void readValue(int column, QVariant *out)
    {
        // Empties out first, which matters here: the cell still holds the value of the row before,
        // and the branches that set nothing must leave a null and not that.
        if (scalarFromCbor(m_stream, out)) {
            m_stream.next();
            return;
        }
        switch (m_stream.type()) {
        case QCborStreamReader::TextString:
            // On failure readChunks has recorded the error, and the row loop stops on it after
            // this cell.
            if (readChunks())
                *out = QVariant(sharedText(column));
            return;
        case QCborStreamReader::ByteArray:
            if (readChunks())
                *out = QVariant(QByteArray(m_bytes.constData(), m_bytes.size()));
            return;
        case QCborStreamReader::Tag: {
            // To be read before next(), which moves from the tag to the value behind it.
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
        // An array or a map in a cell is passed over whole and leaves a null, as in RequestReader.
        m_stream.next();
    }

    QCborStreamReader &m_stream;
    // The upper bound for the length of a single string chunk.
    qsizetype m_bodySize;
    OpenReplyHandler &m_handler;
    QString *m_error;
    bool m_ok = true;
    // -1 until the field list has been read; 0 is a list without fields.
    int m_fieldCount = -1;
    // -1 until the rows are reached, then the number handed to the handler.
    qsizetype m_rowCount = -1;
    // Kept back until the rows have been counted.
    QVector<qint64> m_ids;
    // The bytes of the string last read, valid until the next one.
    QByteArray m_bytes;
    // For each column, the texts met so far by their UTF-8 bytes.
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
    // The reply needs its own copy, as the reader goes on to fill the same buffer with the next
    // row.
    void row(QVector<QVariant> &values) override { m_reply.rows << values; }
    void rowIds(const QVector<qint64> &ids) override { m_reply.rowIds = ids; }

private:
    OpenReply &m_reply;
};

} // namespace

// The handler is called while the body is still being read, so it may have taken fields and rows
// before this returns false. It has to discard them in that case.
bool decode(const QByteArray &body, OpenReplyHandler &handler, QString *error)
{
    QCborStreamReader stream(body);
    return OpenReplyReader(stream, body.size(), handler, error).read();
}

QByteArray encode(const OpenBatchRequest &m)
{
    QByteArray out;
    CborWriter writer(&out);
    writer.startMap(1);
    writer.latin1("opens");
    writer.startArray(quint64(m.opens.size()));
    // An encoded request is one complete CBOR item and can stand as an array element as it is. The
    // writer has already put the array's head into out, so the bytes are simply added behind it.
    for (const CommandRequest &open : m.opens)
        out.append(encode(open));
    return out;
}

// Each reply must be exactly one encoded map, as encode(OpenReply) makes it. The bytes are added
// unchecked, and splitOpenBatchReply refuses an element of another type.
QByteArray encodeOpenBatchReply(const QVector<QByteArray> &replies)
{
    qsizetype size = 16;
    for (const QByteArray &reply : replies)
        size += reply.size();
    QByteArray out;
    out.reserve(size);
    CborWriter writer(&out);
    writer.startMap(1);
    writer.latin1("replies");
    writer.startArray(quint64(replies.size()));
    for (const QByteArray &reply : replies)
        out.append(reply);
    return out;
}

// Cuts the batch into the bodies of its replies without decoding them, so that each can go to
// decode() on its own. The parts come in the order they were put in.
bool splitOpenBatchReply(const QByteArray &body, QVector<QByteArray> *replies, QString *error)
{
    QCborStreamReader stream(body);
    RequestReader r(stream, error);
    replies->clear();
    bool seen = false;
    return r.readMap([&](const QString &key) {
        if (key != QLatin1String("replies") || seen)
            return r.skip();
        seen = true;
        return r.readArray("replies", [&] {
            if (!stream.isMap())
                return r.fail(QStringLiteral("a reply must be a map"));
            // The offsets before and after the skip enclose one reply: from 10 to 250 the part is
            // the 240 bytes starting at 10. The start has to be taken before skip() moves the
            // stream.
            const qint64 from = stream.currentOffset();
            if (!r.skip())
                return false;
            replies->append(body.mid(from, stream.currentOffset() - from));
            return true;
        });
    }) && (seen || r.fail(QStringLiteral("field \"replies\" must be an array")));
}

bool decode(const QByteArray &body, OpenReply *m, QString *error)
{
    *m = OpenReply();
    // The collector appends rows to m, which is why m is emptied first.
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
    // A missing or ill-typed count is stored as 0, and r.ok() then makes the result false.
    m->rowsAffected = r.integer("rowsAffected");
    return r.ok();
}

// Gives the change list the shape it has in an apply request, but as a value that can be put into
// another one.
QCborValue changesToCbor(const QVector<Change> &changes)
{
    QCborArray out;
    for (const Change &c : changes) {
        QCborMap map{{key("kind"), changeKindName(c.kind)},
                     {key("old"), valuesToCbor(c.oldValues)},
                     {key("new"), valuesToCbor(c.newValues)}};
        // A negative id means the change has none. The key is then left out, and changesFromCbor
        // gives -1 for it again.
        if (c.rowId >= 0)
            map.insert(key("rowId"), c.rowId);
        out.append(map);
    }
    return out;
}

// The counterpart of changesToCbor, with the same rules as RequestReader::readChange: kind, old
// and new must be there, rowId may be missing.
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
        // Tested before c is used: c would start with a clean flag on an empty map and replace
        // this message with one about a missing kind.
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
        // value() gives an undefined value for a missing "old", which subMap refuses, so the key
        // needs no test of its own.
        change.oldValues = valuesFromCbor(c.subMap(c.map().value(key("old")), "\"old\""), c);
        change.newValues = valuesFromCbor(c.subMap(c.map().value(key("new")), "\"new\""), c);
        // One test covers the kind, the id and both maps, since they all report to c. The change
        // is added only after it.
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
        // Must agree with the condition around rowId below: an insert with rowId -1 has three
        // entries, a change with rowId 7 has four.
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
    QCborStreamReader stream(body);
    RequestReader r(stream, error);
    return r.readApply(m);
}

QByteArray encode(const ApplyReply &m)
{
    // Both lists are written even when empty, because the decoder demands them.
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
    // If the list is missing, r records it and gives an empty array, so the loop does not run and
    // the final test returns false.
    for (const QCborValue &v : r.array("errors")) {
        Reader e(r.subMap(v, "an error"), error);
        m->errors << RowError{int(e.integer("change")), e.text("message")};
        // Two flags to test: r knows whether the element was a map, e whether its fields were
        // right.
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
    // A call without "args" has an empty list, but args of another type are refused.
    m->args = r.array("args", false);
    return r.ok();
}

// The result may be of whatever CBOR type; the map around it keeps the body in the form Reader
// expects.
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
    // A body without "result" is no failure: the caller gets an undefined value and true.
    return true;
}

QByteArray encode(const WireError &m)
{
    return toBytes({{key("code"), m.code}, {key("message"), m.message}});
}

// Both texts are demanded, so a body that is a map but no error message makes this return false.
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
