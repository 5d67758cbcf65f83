/*
 * Keeps a remote provider's rows in memory: loads them over a connection, moves a cursor through
 * them, edits them locally and sends the logged changes back in one request. Records live in one
 * stored list; a second list of indices, filtered and ordered, is what the cursor and the bound
 * views see. Edits go straight into the stored record between edit() or insert() and post(), which
 * enters the record in the change log. applyUpdates() sends that log, settles the accepted rows
 * and offers the refused ones to the reconcile handler. Moving the cursor first posts or drops an
 * edit in progress.
 */
#include "ClientDataSet.h"

#include "Catalogue.h"
#include "DataSetFilter.h"
#include "FieldValue.h"
#include "RemoteConnection.h"
#include "WireValue.h"

#include <algorithm>
#include <cmath>
#include <QDateTime>
#include <QHash>
#include <QSet>

namespace xumexam {

namespace {

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Cut to the width in characters, as the server counts them.
QString truncated(const QString &text, int width)
{
    // Counted in code points, so a character that takes two UTF-16 units counts once and is not
    // cut in half. With width 2, "a", such a character and "b" keep the first two characters,
    // which are three units.
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= width)
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), width);
}

// A value written into a field from outside: converted, and text cut to the field's width.
bool assignedValue(const FieldDef &field, const QVariant &value, QVariant *out)
{
    if (!toFieldValue(field, value, out))
        return false;
    // A null stays null here; toString() would turn it into an empty text.
    if (field.hasWidth() && !isNull(*out))
        *out = truncated(out->toString(), field.width);
    return true;
}

// Null equals null and differs from every value. changeFor() and reconcileError() decide with this
// which fields a row changed.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) == isNull(b);
    return a == b;
}

// Everything but Modified and Deleted becomes Insert, Unmodified included, so the status passed
// should be that of a row in the change log.
ChangeKind changeKind(ClientDataSet::UpdateStatus status)
{
    switch (status) {
    case ClientDataSet::UpdateStatus::Modified:
        return ChangeKind::Modify;
    case ClientDataSet::UpdateStatus::Deleted:
        return ChangeKind::Delete;
    default:
        return ChangeKind::Insert;
    }
}

} // namespace

// A stored row. Both value lists are indexed like the table's fields. A new row starts Unmodified
// with no original and becomes Inserted when posted; a loaded one turns Modified or Deleted and
// returns to Unmodified when the server accepts the change or it is undone.
struct ClientDataSet::Record
{
    QVector<QVariant> values;
    QVector<QVariant> original; // the row as the server had it; empty for a row it does not have
    qint64 rowId = -1;          // the server row id of tables without a key
    UpdateStatus status = UpdateStatus::Unmodified;
    qint64 changeOrder = -1; // when the row entered the change log
    bool dropped = false;    // to be removed once the step at hand is done with it
};

// Positions go through two levels: cursor indexes visible, and visible indexes rows. With four
// rows of which row 1 is deleted, visible is {0, 2, 3} and cursor 1 means row 2. Whatever inserts
// into or removes from rows has to bring visible and editRow in line.
struct ClientDataSet::Private
{
    QVector<Param> params;
    QVector<Record> rows; // every stored row; deleted ones stay until the server has the deletion
    QVector<int> visible; // indices into rows, filtered and ordered
    int cursor = -1;      // index into visible, -1 when there is no row
    bool bof = true;
    bool eof = true;
    // Grows with each row that enters the log. close() does not reset it, which does no harm
    // because only the order of the numbers counts.
    qint64 nextChangeOrder = 0;
    int editRow = -1; // the row in Edit or Insert state
    // The snapshot edit() takes; cancel() puts it back and post() compares against it.
    QVector<QVariant> valuesBeforeEdit;
    // Set by each accepted setValue(); checkBrowseMode() posts when it is set and cancels when it
    // is not.
    bool modified = false;
    QVector<int> orderFields;
    bool descending = false;
    DataSetFilter filter;
};

// The table is looked up once. An unknown provider leaves m_table null, which is reported when the
// set is opened or executed, not here.
ClientDataSet::ClientDataSet(const QString &name, const QString &providerName, QObject *parent)
    : QObject(parent), m_providerName(providerName), m_table(Catalogue::tableForProvider(providerName)),
      d(std::make_unique<Private>())
{
    setObjectName(name);
}

// Defined here because the unique_ptr needs the complete Private to delete it.
ClientDataSet::~ClientDataSet() = default;

// Returns false so that a bool method can fail and return in one statement; methods that report -1
// call it and return separately.
bool ClientDataSet::fail(const QString &message)
{
    m_lastError = QStringLiteral("%1: %2").arg(name(), message);
    return false;
}

// Any status but 200 is a failure, reported with the connection's own text.
bool ClientDataSet::send(const char *path, const QByteArray &request, QByteArray *reply)
{
    if (!m_table)
        return fail(QStringLiteral("unknown provider \"%1\"").arg(m_providerName));
    if (!m_connection)
        return fail(QStringLiteral("no connection"));
    QString problem;
    if (m_connection->post(path, request, reply, &problem) != 200)
        return fail(problem);
    return true;
}

// Statement and parameters

void ClientDataSet::setCommandText(const QString &text)
{
    m_commandText = text;
}

void ClientDataSet::setParam(const QString &name, const QVariant &value)
{
    // The colon of a statement's placeholder is optional and case is ignored, so ":Q1" and "q1"
    // set the same parameter.
    const QString bare = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (Param &p : d->params) {
        if (p.name.compare(bare, Qt::CaseInsensitive) == 0) {
            p.value = value;
            return;
        }
    }
    d->params << Param{bare, value};
}

QVariant ClientDataSet::param(const QString &name) const
{
    const QString bare = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (const Param &p : d->params) {
        if (p.name.compare(bare, Qt::CaseInsensitive) == 0)
            return p.value;
    }
    // A parameter that was not set reads as an invalid QVariant, as does one set to such a value.
    return QVariant();
}

void ClientDataSet::clearParams()
{
    d->params.clear();
}

// Opening and running

bool ClientDataSet::open()
{
    return openTogether({this});
}

bool ClientDataSet::openTogether(const QVector<ClientDataSet *> &dataSets)
{
    // All sets are closed before the first check, so a failure below leaves every one of them
    // inactive. Changes not yet applied are lost here.
    for (ClientDataSet *set : dataSets) {
        set->close();
        set->m_lastError.clear();
    }
    QVector<RemoteConnection::Exchange> exchanges;
    for (ClientDataSet *set : dataSets) {
        if (!set->m_table)
            return set->fail(QStringLiteral("unknown provider \"%1\"").arg(set->m_providerName));
        if (!set->m_connection)
            return set->fail(QStringLiteral("no connection"));
        // The whole batch goes out through the first set's connection, so a set with another one
        // would be read from the wrong place.
        if (set->m_connection != dataSets.first()->m_connection)
            return set->fail(QStringLiteral("data sets opened together share one connection"));
        exchanges << RemoteConnection::Exchange{
            "/open",
            wire::encode(CommandRequest{set->m_providerName, set->m_commandText, set->d->params}),
            0,
            {},
            {}};
    }
    // first() below needs at least one element.
    if (dataSets.isEmpty())
        return true;
    // Each reply is read into its rows on the thread that received it, while the others still come.
    std::vector<QVector<Record>> rows(size_t(dataSets.size()));
    std::vector<QString> problems(size_t(dataSets.size()));
    // Chars rather than vector<bool>, whose elements share bytes: replies handled on different
    // threads would then write to the same memory.
    std::vector<char> read(size_t(dataSets.size()), 0);
    dataSets.first()->m_connection->postTogether(exchanges, [&](int i, RemoteConnection::Exchange &e) {
        read[size_t(i)] = dataSets[i]->readRows(e.reply, &rows[size_t(i)], &problems[size_t(i)]);
        // Frees the raw bytes as soon as they are read, so the batch does not hold every reply
        // next to its rows.
        e.reply.clear();
    });
    // All replies are checked before any rows are taken over, so either every set opens or none
    // does.
    for (int i = 0; i < dataSets.size(); ++i) {
        if (exchanges[i].status != 200)
            return dataSets[i]->fail(exchanges[i].error);
        if (!read[size_t(i)])
            return dataSets[i]->fail(problems[size_t(i)]);
    }
    for (int i = 0; i < dataSets.size(); ++i) {
        ClientDataSet &set = *dataSets[i];
        set.d->rows = std::move(rows[size_t(i)]);
        set.setState(State::Browse);
        set.refreshVisible(-1, true);
        // refreshVisible() has already put the cursor on the first row, or on -1, but leaves bof
        // false when there are rows. This call corrects the flags, and since the row is the same
        // it sends no second signal.
        set.setCursor(set.d->visible.isEmpty() ? -1 : 0, true, set.d->visible.isEmpty());
    }
    return true;
}

// Reads an /open reply straight into the stored rows. Columns are matched to the catalogue's fields
// by name once; a field the statement did not select stays null and a column that is no field is
// left out. Values already in their field's representation are kept as they came. Fixed text
// arrives without its padding and is padded to its width again, so it reads as the database holds
// it; the padded form of a repeated text is made once.
class ClientDataSet::RowLoader : public OpenReplyHandler
{
public:
    // Keeps references to both arguments, so the table and the row list must outlive the loader.
    RowLoader(const TableDef &table, QVector<Record> *rows) : m_table(table), m_rows(*rows) {}

    bool fields(const QVector<FieldDef> &fields, QString *) override
    {
        // Runs before the rows and fixes the mapping: if the reply's columns are {NAME, X, ID} and
        // the table has ID at 0 and NAME at 1, the result is 0 to 1 and 2 to 0, with X skipped.
        for (int column = 0; column < fields.size(); ++column) {
            const int field = m_table.fieldIndex(fields[column].name);
            if (field >= 0)
                m_columns << Column{
                    column, field, &m_table.fields[field], kept(m_table.fields[field].type), {}};
        }
        return true;
    }

    void row(QVector<QVariant> &values) override
    {
        Record record;
        record.values.resize(m_table.fields.size());
        for (Column &column : m_columns) {
            QVariant &raw = values[column.column];
            QVariant &value = record.values[column.field];
            // A value is moved when it is missing or already of the right type, and otherwise
            // converted. One that does not convert is kept as it came instead of failing the whole
            // reply.
            if (!raw.isValid() || raw.metaType().id() == column.kept)
                value = std::move(raw);
            else if (!toFieldValue(*column.def, raw, &value))
                value = std::move(raw);
            if (column.def->type == FieldType::FixedText)
                value = padded(column, value);
        }
        // The two lists share their data until one is changed, so an untouched row does not pay
        // for two copies.
        record.original = record.values;
        m_rows << std::move(record);
    }

    // Ids are matched to the rows read so far by position, so they have to come after the rows. A
    // row past the end of the list gets -1.
    void rowIds(const QVector<qint64> &ids) override
    {
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i].rowId = ids.value(i, -1);
    }

private:
    // Limits the memory of the padding cache. Further texts of the column are still padded, but
    // not remembered.
    static constexpr qsizetype kPaddedPerColumn = 4096;

    struct Column
    {
        int column;
        int field;
        const FieldDef *def;
        int kept; // the type a value of the field is held as
        QHash<QString, QVariant> padded;
    };

    // The three whole-number types are all held as 64-bit integers. row() compares an incoming
    // value's type with this one to skip the conversion.
    static int kept(FieldType type)
    {
        switch (type) {
        case FieldType::AutoInc:
        case FieldType::Integer:
        case FieldType::SmallInt:
            return QMetaType::LongLong;
        case FieldType::Float:
            return QMetaType::Double;
        case FieldType::DateTime:
            return QMetaType::QDateTime;
        case FieldType::Blob:
            return QMetaType::QByteArray;
        default:
            return QMetaType::QString;
        }
    }

    static QVariant padded(Column &column, const QVariant &value)
    {
        // Lets nulls through unpadded, and makes the cast below valid, which reads the text
        // without copying it.
        if (value.metaType().id() != QMetaType::QString)
            return value;
        const QString &text = *static_cast<const QString *>(value.constData());
        const auto found = column.padded.constFind(text);
        if (found != column.padded.cend())
            return *found;
        const QVariant result = withPadding(*column.def, value);
        if (column.padded.size() < kPaddedPerColumn)
            column.padded.insert(text, result);
        return result;
    }

    const TableDef &m_table;
    QVector<Record> &m_rows;
    QVector<Column> m_columns;
};

// Reads m_table and writes only through its arguments, so several sets can read their replies at
// the same time in openTogether().
bool ClientDataSet::readRows(const QByteArray &body, QVector<Record> *rows, QString *problem) const
{
    RowLoader loader(*m_table, rows);
    if (wire::decode(body, loader, problem))
        return true;
    // A reply that breaks off halfway must not leave its first rows behind.
    rows->clear();
    return false;
}

// Drops rows, cursor and any edit in progress without posting it. Statement, parameters, ordering
// and filter stay for the next open().
void ClientDataSet::close()
{
    // Read before the state changes, so closing a set that is already closed does not reset the
    // views.
    const bool wasActive = isActive();
    d->rows.clear();
    d->visible.clear();
    d->cursor = -1;
    d->bof = d->eof = true;
    d->editRow = -1;
    d->modified = false;
    setState(State::Inactive);
    if (wasActive)
        notifyReset();
}

// Returns the number of rows affected, or -1 on failure. Rows already loaded are neither changed
// nor read again.
qint64 ClientDataSet::execute()
{
    m_lastError.clear();
    QByteArray body;
    if (!send("/execute", wire::encode(CommandRequest{m_providerName, m_commandText, d->params}), &body))
        return -1;
    ExecuteReply reply;
    QString problem;
    if (!wire::decode(body, &reply, &problem)) {
        fail(problem);
        return -1;
    }
    return reply.rowsAffected;
}

// Cursor

int ClientDataSet::currentRow() const
{
    // The upper bound matters while refreshVisible() reports a reset: visible may already be
    // shorter than the old cursor position, and a slot reading the current row then gets none.
    return d->cursor >= 0 && d->cursor < d->visible.size() ? d->visible[d->cursor] : -1;
}

// The flags are set even when the position stays the same, but the signal goes out only when the
// number changes. A different record arriving at the same position is announced by the reset
// instead.
void ClientDataSet::setCursor(int visibleRow, bool bof, bool eof)
{
    d->bof = bof;
    d->eof = eof;
    if (d->cursor == visibleRow)
        return;
    d->cursor = visibleRow;
    notifyCurrent();
}

void ClientDataSet::first()
{
    checkBrowseMode();
    const bool empty = d->visible.isEmpty();
    setCursor(empty ? -1 : 0, true, empty);
}

void ClientDataSet::next()
{
    checkBrowseMode();
    // On the last row the cursor stays and only eof is set. With three rows, first() and two calls
    // of next() reach the third row with eof still false, and the next call sets it, so a loop
    // until eof() handles every row.
    if (d->cursor + 1 < d->visible.size())
        setCursor(d->cursor + 1, false, false);
    else
        d->eof = true;
}

void ClientDataSet::prior()
{
    checkBrowseMode();
    // The mirror of next(): on the first row the cursor stays and bof is set.
    if (d->cursor > 0)
        setCursor(d->cursor - 1, false, false);
    else
        d->bof = true;
}

void ClientDataSet::last()
{
    checkBrowseMode();
    const bool empty = d->visible.isEmpty();
    // Without rows the size less one is -1, the position that means no row.
    setCursor(int(d->visible.size()) - 1, empty, true);
}

bool ClientDataSet::eof() const
{
    return d->eof || d->visible.isEmpty();
}

bool ClientDataSet::bof() const
{
    return d->bof || d->visible.isEmpty();
}

int ClientDataSet::recordCount() const
{
    return int(d->visible.size());
}

int ClientDataSet::recordNo() const
{
    // Counts from 1; a cursor of -1 gives 0 for no row.
    return d->cursor + 1;
}

bool ClientDataSet::setRecordNo(int recordNo)
{
    checkBrowseMode();
    // Checked after checkBrowseMode(), because posting an edit can hide a row and change the
    // count.
    if (recordNo < 1 || recordNo > d->visible.size())
        return false;
    setCursor(recordNo - 1, false, false);
    return true;
}

// Searches from the first visible row, wherever the cursor stands, and stops at the first match.
// Finding nothing returns false, leaves the cursor in place and sets no error; a wrong field name
// or number of values does set one.
bool ClientDataSet::locate(const QString &fieldNames, const QVariantList &values, LocateOptions options)
{
    checkBrowseMode();
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        return fail(QStringLiteral("locate needs one value per field"));
    QVector<int> fields;
    for (const QString &n : names) {
        fields << fieldIndex(n.trimmed());
        if (fields.last() < 0)
            return fail(QStringLiteral("unknown field \"%1\"").arg(n.trimmed()));
    }
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](const QVariant &value, const QVariant &wanted) {
        if (isNull(value) || isNull(wanted))
            return isNull(value) == isNull(wanted);
        // A partial key applies to text alone; other types are compared in full.
        if (options.partialKey && value.metaType().id() == QMetaType::QString)
            return value.toString().startsWith(wanted.toString(), cs);
        return DataSetFilter::compareValues(value, wanted, cs) == 0;
    };
    for (int pos = 0; pos < d->visible.size(); ++pos) {
        const Record &record = d->rows[d->visible[pos]];
        bool all = true;
        for (int k = 0; all && k < fields.size(); ++k)
            all = matches(record.values[fields[k]], values[k]);
        if (all) {
            setCursor(pos, false, false);
            return true;
        }
    }
    return false;
}

// Editing

void ClientDataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (!controlsDisabled())
        emit stateChanged();
}

// Leaving a row posts what was typed into it and drops an edit that changed nothing.
void ClientDataSet::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (d->modified)
        post();
    else
        cancel();
}

void ClientDataSet::insert()
{
    if (!isActive()) {
        fail(QStringLiteral("the data set is not open"));
        return;
    }
    checkBrowseMode();
    const int row = currentRow();
    // The new row takes the place of the current one, which moves down. Without a current row it
    // goes behind all stored rows, which may include deleted ones waiting to be sent, and to
    // visible position 0.
    beginInsert(row < 0 ? int(d->rows.size()) : row, qMax(0, d->cursor));
}

void ClientDataSet::append()
{
    if (!isActive()) {
        fail(QStringLiteral("the data set is not open"));
        return;
    }
    checkBrowseMode();
    beginInsert(int(d->rows.size()), int(d->visible.size()));
}

// The new row stands where it was inserted until it is posted; then ordering and filter apply.
void ClientDataSet::beginInsert(int storedRow, int visibleRow)
{
    Record record;
    record.values.resize(fieldCount());
    d->rows.insert(storedRow, record);
    // Stored rows from the insertion point on have moved up by one. With visible {0, 2, 3},
    // inserting stored row 2 at visible position 1 first gives {0, 3, 4} and then {0, 2, 3, 4}.
    for (int &v : d->visible) {
        if (v >= storedRow)
            ++v;
    }
    d->visible.insert(visibleRow, storedRow);
    d->editRow = storedRow;
    d->valuesBeforeEdit.clear();
    d->cursor = visibleRow;
    d->bof = d->eof = false;
    setState(State::Insert);
    notifyReset();
    notifyCurrent();
    // Called once the state is Insert and the cursor is on the new row, so the handler can use
    // setValue().
    if (onNewRecord)
        onNewRecord(*this);
    // Defaults from the new-record handler alone are no reason to keep the row.
    d->modified = false;
}

void ClientDataSet::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    const int row = currentRow();
    if (row < 0) {
        fail(isActive() ? QStringLiteral("there is no row to edit")
                        : QStringLiteral("the data set is not open"));
        return;
    }
    d->editRow = row;
    d->valuesBeforeEdit = d->rows[row].values;
    d->modified = false;
    setState(State::Edit);
}

// Ends the edit locally; nothing goes to the server before applyUpdates().
bool ClientDataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return fail(QStringLiteral("the data set is not in edit or insert mode"));
    Record &record = d->rows[d->editRow];
    // A row enters the log once. Editing an inserted or modified row again keeps its status and
    // its place in the order, and an edit that restores the values it started from leaves an
    // unmodified row out of the log.
    if (m_state == State::Insert) {
        record.status = UpdateStatus::Inserted;
        record.changeOrder = d->nextChangeOrder++;
    } else if (record.status == UpdateStatus::Unmodified && record.values != d->valuesBeforeEdit) {
        record.status = UpdateStatus::Modified;
        record.changeOrder = d->nextChangeOrder++;
    }
    const int row = d->editRow;
    d->editRow = -1;
    d->modified = false;
    setState(State::Browse);
    // The new values may move the row or hide it behind the filter; a hidden row leaves the cursor
    // at the same position.
    refreshVisible(row, false);
    // refreshVisible() sends a reset only when the list of visible rows changed, so the new
    // content needs a signal of its own.
    notifyRow(d->cursor);
    if (afterPost)
        afterPost(*this);
    return true;
}

void ClientDataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    const int row = d->editRow;
    int keep = row;
    if (m_state == State::Insert) {
        d->rows[row].dropped = true;
        // Sets keep to -1 because the row is gone, and refreshVisible() then stays at the same
        // position if it can. Cancelling an append behind three rows brings the cursor from 3 back
        // to 2.
        removeDroppedRows(&keep);
    } else {
        d->rows[row].values = d->valuesBeforeEdit;
    }
    d->editRow = -1;
    d->modified = false;
    setState(State::Browse);
    refreshVisible(keep, false);
    notifyRow(d->cursor);
}

void ClientDataSet::deleteRecord()
{
    // A row that was not posted has no trace in the log, so deleting it is the same as cancelling
    // it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (currentRow() < 0) {
        fail(isActive() ? QStringLiteral("there is no row to delete")
                        : QStringLiteral("the data set is not open"));
        return;
    }
    if (beforeDelete)
        beforeDelete(*this);
    // Read after beforeDelete, since the handler may have moved the cursor.
    int row = currentRow();
    Record &record = d->rows[row];
    if (record.status == UpdateStatus::Inserted) {
        record.dropped = true; // the server never had it
    } else {
        // A row modified earlier keeps its place in the change order.
        if (record.status == UpdateStatus::Unmodified)
            record.changeOrder = d->nextChangeOrder++;
        record.values = record.original; // an edited row is deleted as the server has it
        record.status = UpdateStatus::Deleted;
    }
    removeDroppedRows(&row);
    // Without a row to keep, the cursor stays at its position and lands on the row that followed.
    // Deleting position 1 of three shows the old third row; deleting position 2 moves back to 1.
    refreshVisible(-1, true);
    if (afterDelete)
        afterDelete(*this);
}

// Fields

int ClientDataSet::fieldCount() const
{
    return m_table ? int(m_table->fields.size()) : 0;
}

const FieldDef &ClientDataSet::fieldDef(int index) const
{
    // Shared by every index out of range; setValue() recognises it by its empty name.
    static const FieldDef none;
    return index >= 0 && index < fieldCount() ? m_table->fields[index] : none;
}

int ClientDataSet::fieldIndex(const QString &name) const
{
    return m_table ? m_table->fieldIndex(name) : -1;
}

QVariant ClientDataSet::value(const QString &name) const
{
    // An unknown name becomes index -1, for which the lookup returns an invalid value, so a
    // misspelt field reads like a null one.
    return value(fieldIndex(name));
}

QVariant ClientDataSet::value(int fieldIndex) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : d->rows[row].values.value(fieldIndex);
}

qint64 ClientDataSet::rowId() const
{
    const int row = currentRow();
    return row < 0 ? -1 : d->rows[row].rowId;
}

QString ClientDataSet::text(const QString &name) const
{
    const QVariant v = value(name);
    return isNull(v) ? QString() : v.toString();
}

int ClientDataSet::integer(const QString &name) const
{
    const QVariant v = value(name);
    if (isNull(v))
        return 0;
    // Numbers held in text fields may carry padding: "12   " gives 12. Text that is not a whole
    // number gives 0, as null does.
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().toInt();
    return v.toInt();
}

double ClientDataSet::number(const QString &name) const
{
    const QVariant v = value(name);
    if (isNull(v))
        return 0;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

// Sets m_lastError on failure and leaves the row unchanged.
bool ClientDataSet::setValue(const QString &name, const QVariant &value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        return fail(QStringLiteral("unknown field \"%1\"").arg(name));
    return setValue(index, value);
}

bool ClientDataSet::setValue(int fieldIndex, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        return fail(QStringLiteral("the data set is not in edit or insert mode"));
    const FieldDef &field = fieldDef(fieldIndex);
    if (field.name.isEmpty())
        return fail(QStringLiteral("no field number %1").arg(fieldIndex));
    // commit() writes the server's number straight into the record and so gets past this refusal.
    if (field.type == FieldType::AutoInc)
        return fail(QStringLiteral("field \"%1\" is read-only").arg(field.name));
    QVariant stored;
    if (!assignedValue(field, value, &stored))
        return fail(
            QStringLiteral("\"%1\" is not a valid value of field \"%2\"").arg(value.toString(), field.name));
    d->rows[d->editRow].values[fieldIndex] = stored;
    // Set even when the value equals the old one; post() later decides whether the row really
    // changed.
    d->modified = true;
    notifyRow(d->cursor);
    return true;
}

// Reads without moving the cursor, so an edit in progress is neither posted nor dropped. Values
// typed but not yet posted show up here too.
QVariant ClientDataSet::valueAt(int visibleRow, int fieldIndex) const
{
    if (visibleRow < 0 || visibleRow >= d->visible.size())
        return QVariant();
    return d->rows[d->visible[visibleRow]].values.value(fieldIndex);
}

// Change log

QVector<int> ClientDataSet::changeLog() const
{
    // Indices into rows, valid until a row is inserted or removed. If row 4 was changed before row
    // 1, the result is {4, 1}, so the server gets the changes in the order they were made.
    QVector<int> log;
    for (int i = 0; i < d->rows.size(); ++i) {
        if (d->rows[i].status != UpdateStatus::Unmodified)
            log << i;
    }
    std::sort(log.begin(), log.end(),
              [this](int a, int b) { return d->rows[a].changeOrder < d->rows[b].changeOrder; });
    return log;
}

int ClientDataSet::changeCount() const
{
    return int(changeLog().size());
}

ClientDataSet::UpdateStatus ClientDataSet::updateStatus() const
{
    // The record itself stays Unmodified until it is posted, so the state has to answer for it.
    if (m_state == State::Insert)
        return UpdateStatus::Inserted;
    const int row = currentRow();
    return row < 0 ? UpdateStatus::Unmodified : d->rows[row].status;
}

QVector<Change> ClientDataSet::delta() const
{
    // Unlike applyUpdates(), this does not post an edit in progress first.
    QVector<Change> changes;
    for (int row : changeLog())
        changes << changeFor(d->rows[row]);
    return changes;
}

// Inserts carry their non-null values, modifications the fields that differ from the
// original; both these and deletions find their row by the original values (pictures left out).
// Fixed text goes without its padding, which the server puts back.
Change ClientDataSet::changeFor(const Record &record) const
{
    Change change;
    change.kind = changeKind(record.status);
    change.rowId = m_table->hasHiddenRowId() ? record.rowId : -1;
    const QVector<FieldDef> &fields = m_table->fields;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant &current = record.values[i];
        // Handled before the original is touched: an inserted row has none, and indexing it would
        // run past the end.
        if (change.kind == ChangeKind::Insert) {
            if (!isNull(current))
                change.newValues.insert(fields[i].name, withoutPadding(fields[i], current));
            continue;
        }
        if (fields[i].type != FieldType::Blob)
            change.oldValues.insert(fields[i].name, withoutPadding(fields[i], record.original[i]));
        // For a row changed from {7, "A"} to {7, "B"} the old values are both fields and the new
        // ones just "B". A deletion gets no new values.
        if (change.kind == ChangeKind::Modify && !sameValue(current, record.original[i]))
            change.newValues.insert(fields[i].name, withoutPadding(fields[i], current));
    }
    return change;
}

// Returns -1 when the set is closed or the request or its reply fails, 0 when there was nothing to
// send or nothing was refused, and otherwise the number of refused rows.
int ClientDataSet::applyUpdates(int maxErrors)
{
    m_lastError.clear();
    if (!isActive()) {
        fail(QStringLiteral("the data set is not open"));
        return -1;
    }
    checkBrowseMode();
    // Taken after a pending edit is posted, so that it is included. The reply names changes by
    // their position in this list, so rows must not shift until the errors are worked through;
    // removals are therefore just marked until then.
    const QVector<int> log = changeLog();
    if (log.isEmpty())
        return 0;
    ApplyRequest request{m_providerName, m_commandText, maxErrors, {}};
    for (int row : log)
        request.changes << changeFor(d->rows[row]);
    QByteArray body;
    if (!send("/apply", wire::encode(request), &body))
        return -1;
    ApplyReply reply;
    QString problem;
    if (!wire::decode(body, &reply, &problem)) {
        fail(problem);
        return -1;
    }
    int keep = currentRow();
    // Without a commit every row keeps its status, and the whole log is sent again next time.
    if (reply.committed)
        commit(log, reply);
    for (const RowError &refused : reply.errors) {
        // A refused row without a handler, or with a change number outside the log, stays as it
        // is.
        if (!onReconcileError || refused.change < 0 || refused.change >= log.size())
            continue;
        const int row = log[refused.change];
        ReconcileError error = reconcileError(row, refused.message);
        const ReconcileAction action = onReconcileError(*this, error);
        // The refused rows after this one are not offered and stay in the log; what was committed
        // stays committed.
        if (action == ReconcileAction::Abort)
            break;
        reconcile(row, action, error);
    }
    // Reported even if the handler settled the row.
    if (!reply.errors.isEmpty())
        fail(reply.errors.first().message);
    removeDroppedRows(&keep);
    refreshVisible(keep, true);
    return int(reply.errors.size());
}

void ClientDataSet::commit(const QVector<int> &log, const ApplyReply &reply)
{
    QSet<int> refused;
    for (const RowError &e : reply.errors)
        refused.insert(e.change);
    QHash<int, qint64> assigned;
    for (const InsertedRow &i : reply.inserted)
        assigned.insert(i.change, i.rowId);
    const int autoIncField = m_table->fieldIndex(m_table->autoIncColumn());
    for (int i = 0; i < log.size(); ++i) {
        // A refused row keeps its status and its place in the log.
        if (refused.contains(i))
            continue;
        Record &record = d->rows[log[i]];
        if (record.status == UpdateStatus::Deleted) {
            record.dropped = true;
            continue;
        }
        if (record.status == UpdateStatus::Inserted && assigned.contains(i)) {
            // A table without a key of its own gets the new id beside the values, another in its
            // auto-increment field.
            if (m_table->hasHiddenRowId())
                record.rowId = assigned.value(i);
            else if (autoIncField >= 0)
                record.values[autoIncField] = assigned.value(i);
        }
        // Has to follow the assignment of the id: the next change of this row finds it on the
        // server by these values.
        record.original = record.values;
        record.status = UpdateStatus::Unmodified;
        record.changeOrder = -1;
    }
}

ReconcileError ClientDataSet::reconcileError(int row, const QString &message) const
{
    const Record &record = d->rows[row];
    ReconcileError error;
    error.kind = changeKind(record.status);
    error.message = message;
    // A deleted row is no longer visible, so it has no record to point at.
    error.record = record.status == UpdateStatus::Deleted ? -1 : row;
    error.fields = m_table->fields;
    // An inserted row gets nulls, so all lists have one entry per field and its non-null fields
    // count as changed.
    error.originalValues = record.original.isEmpty() ? QVector<QVariant>(fieldCount()) : record.original;
    error.newValues = record.values;
    for (int i = 0; i < fieldCount(); ++i)
        error.changed << !sameValue(error.originalValues[i], error.newValues[i]);
    // Costs one more request for each refused modification or deletion; an insert has no server
    // row to read.
    if (error.kind != ChangeKind::Insert)
        error.conflictValues = serverValues(record);
    return error;
}

// The row as the server has it now, read by its key or server row id; empty when it is gone.
QVector<QVariant> ClientDataSet::serverValues(const Record &record) const
{
    const QString column = m_table->rowIdColumn();
    // Taken from the original, since the key may have been edited here and the server knows the
    // old one.
    const QVariant id = m_table->hasHiddenRowId() ? QVariant(record.rowId)
                                                  : record.original.value(m_table->fieldIndex(column));
    if (column.isEmpty() || isNull(id) || (m_table->hasHiddenRowId() && record.rowId < 0) || !m_connection)
        return {};
    const CommandRequest request{m_providerName, m_table->rowRead(), {Param{QStringLiteral("Q1"), id}}};
    QByteArray body;
    QVector<Record> rows;
    QString problem;
    if (m_connection->post("/open", wire::encode(request), &body, &problem) != 200 ||
        !readRows(body, &rows, &problem) || rows.size() != 1)
        return {};
    return rows.first().values;
}

// Skip and Abort leave the row pending. Merge and Correct change it but keep its status, so it
// goes out with the next applyUpdates(); Cancel and Refresh take it out of the log.
void ClientDataSet::reconcile(int row, ReconcileAction action, const ReconcileError &error)
{
    Record &record = d->rows[row];
    switch (action) {
    case ReconcileAction::Skip:
    case ReconcileAction::Abort:
        return;
    case ReconcileAction::Merge:
        // The fields this row changed go onto the server's current row.
        if (record.status == UpdateStatus::Modified && !error.conflictValues.isEmpty()) {
            // If only field 1 was changed here, field 0 takes the server's value and field 1 keeps
            // ours.
            for (int i = 0; i < fieldCount(); ++i) {
                if (!error.changed.value(i))
                    record.values[i] = error.conflictValues[i];
            }
            // The next attempt looks for the row by its original values, which must match what the
            // server holds now.
            record.original = error.conflictValues;
        }
        return;
    case ReconcileAction::Correct:
        if (record.status == UpdateStatus::Deleted)
            return;
        // The handler may have shortened the list. Each value is converted and cut to width as in
        // setValue(), and one that does not fit its field leaves the old value.
        for (int i = 0; i < fieldCount() && i < error.newValues.size(); ++i) {
            QVariant corrected;
            if (assignedValue(m_table->fields[i], error.newValues[i], &corrected))
                record.values[i] = corrected;
        }
        return;
    case ReconcileAction::Cancel:
        undo(record);
        return;
    case ReconcileAction::Refresh:
        undo(record);
        // An inserted row does not exist on the server, so undoing it is all there is to do.
        if (record.dropped)
            return;
        if (error.conflictValues.isEmpty()) {
            record.dropped = true; // gone on the server
        } else {
            record.values = error.conflictValues;
            record.original = error.conflictValues;
        }
        return;
    }
}

// Only marks an inserted row for removal, so callers can go on using row indices; they call
// removeDroppedRows() afterwards. A deleted row gets its original values and becomes visible
// again.
void ClientDataSet::undo(Record &record)
{
    if (record.status == UpdateStatus::Inserted)
        record.dropped = true;
    else
        record.values = record.original;
    record.status = UpdateStatus::Unmodified;
    record.changeOrder = -1;
}

void ClientDataSet::cancelUpdates()
{
    // Ends an open edit or insert first; the loop below looks at the status alone and would miss a
    // row not yet posted.
    cancel();
    int keep = currentRow();
    for (Record &record : d->rows) {
        if (record.status != UpdateStatus::Unmodified)
            undo(record);
    }
    removeDroppedRows(&keep);
    refreshVisible(keep, true);
}

void ClientDataSet::removeDroppedRows(int *keepRow)
{
    // Closes the gaps and translates keepRow to its new index: of five rows with row 1 dropped, 3
    // becomes 2, and 1 itself becomes -1. The indices in visible are stale afterwards until
    // refreshVisible() rebuilds them.
    QVector<Record> kept;
    int keep = -1;
    for (int i = 0; i < d->rows.size(); ++i) {
        if (d->rows[i].dropped)
            continue;
        if (i == *keepRow)
            keep = int(kept.size());
        kept << d->rows[i];
    }
    d->rows = kept;
    *keepRow = keep;
}

// Ordering and filter

// Rebuilds the visible rows; the cursor stays on keepRow when it is still visible, else on
// the same position.
void ClientDataSet::refreshVisible(int keepRow, bool forceReset)
{
    const QVector<int> before = d->visible;
    const int position = d->cursor;
    d->visible.clear();
    for (int i = 0; i < d->rows.size(); ++i) {
        const Record &record = d->rows[i];
        if (record.status != UpdateStatus::Deleted && (!m_filtered || d->filter.matches(record.values)))
            d->visible << i;
    }
    if (!d->orderFields.isEmpty()) {
        // Stable, so rows equal in all order fields keep their stored order, in descending order
        // too.
        std::stable_sort(d->visible.begin(), d->visible.end(), [this](int a, int b) {
            for (int field : std::as_const(d->orderFields)) {
                const int order =
                    DataSetFilter::compareValues(d->rows[a].values[field], d->rows[b].values[field]);
                if (order != 0)
                    return d->descending ? order > 0 : order < 0;
            }
            return false;
        });
    }
    int cursor = d->visible.indexOf(keepRow);
    // The old position is limited to the rows that are left: position 4 with three visible rows
    // becomes 2.
    if (keepRow < 0 || cursor < 0)
        cursor = d->visible.isEmpty() ? -1 : qBound(0, position, int(d->visible.size()) - 1);
    // Sent before the cursor moves, so views rebuild their rows before they hear of a new current
    // one.
    if (forceReset || d->visible != before)
        notifyReset();
    const bool empty = d->visible.isEmpty();
    setCursor(cursor, empty, empty);
}

bool ClientDataSet::setIndexFieldNames(const QString &fieldNames, bool descending)
{
    // Resolved completely before anything is stored, so an unknown name leaves the old ordering in
    // force. An empty text gives no fields and returns the rows to stored order.
    QVector<int> fields;
    for (const QString &n : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        fields << fieldIndex(n.trimmed());
        if (fields.last() < 0)
            return fail(QStringLiteral("unknown field \"%1\"").arg(n.trimmed()));
    }
    checkBrowseMode();
    m_indexFieldNames = fieldNames;
    d->orderFields = fields;
    d->descending = descending;
    if (isActive())
        refreshVisible(currentRow(), false);
    return true;
}

bool ClientDataSet::setFilter(const QString &expression)
{
    // Parsed into a local filter, so a faulty expression leaves the old one working.
    DataSetFilter parsed;
    QString problem;
    if (!parsed.parse(expression, m_table ? m_table->fields : QVector<FieldDef>(), &problem))
        return fail(problem);
    checkBrowseMode();
    d->filter = std::move(parsed);
    m_filterText = expression;
    // An expression set while filtering is off is kept and takes effect with setFiltered(true).
    if (isActive() && m_filtered)
        refreshVisible(currentRow(), false);
    return true;
}

void ClientDataSet::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    // An edit is posted or dropped before the visible rows change under it.
    checkBrowseMode();
    m_filtered = filtered;
    if (isActive())
        refreshVisible(currentRow(), false);
}

// Bound views

void ClientDataSet::disableControls()
{
    // Calls nest: each needs its own enableControls() before signals flow again.
    ++m_disableCount;
}

void ClientDataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    // One reset stands in for all signals held back meanwhile. A surplus call returns above, so
    // the count cannot fall below zero.
    if (--m_disableCount == 0)
        emit dataReset();
}

void ClientDataSet::notifyReset()
{
    if (!controlsDisabled())
        emit dataReset();
}

void ClientDataSet::notifyRow(int visibleRow)
{
    if (!controlsDisabled() && visibleRow >= 0)
        emit rowChanged(visibleRow);
}

void ClientDataSet::notifyCurrent()
{
    // Also sent with -1, which tells the views that there is no current row.
    if (!controlsDisabled())
        emit currentChanged(d->cursor);
}

} // namespace xumexam
