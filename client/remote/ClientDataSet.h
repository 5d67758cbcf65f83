#pragma once

#include "TableDef.h"
#include "WireMessages.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QVariant>
#include <QVector>

namespace xumexam {

class RemoteConnection;

// What the update-error handler decides for a row the server refused.
enum class ReconcileAction
{
    Skip,    // leave the row's change in the log, go on with the next error
    Abort,   // leave every change in the log, stop handling errors
    Merge,   // keep the row's changes for the next apply, on top of the server's current row
    Correct, // keep the row with the values the handler corrected
    Cancel,  // undo the row's change
    Refresh  // undo the row's change and read the row again from the server
};

// One refused row, as the handler sees it.
struct ReconcileError
{
    ChangeKind kind = ChangeKind::Insert;
    QString message;
    int record = -1; // index into the data set's stored rows, -1 for a deletion
    // One entry per field in each vector but conflictValues.
    QVector<FieldDef> fields;
    QVector<QVariant> originalValues; // nulls for an insert
    QVector<QVariant>
        newValues;         // the row's values as applied (a deletion: the original ones); Correct takes them
    QVector<bool> changed; // per field: new value differs from the original
    QVector<QVariant> conflictValues; // the row as the server has it now; empty when gone or for an insert
};

// A client data set bound to one provider of the server: command text with :Q parameters,
// rows with a cursor, a change log applied with applyUpdates, and the events the data module
// hangs its handlers on. Fields are the catalogue's fields of the provider's table.
class ClientDataSet : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };
    enum class UpdateStatus
    {
        Unmodified,
        Modified,
        Inserted,
        Deleted
    };
    struct LocateOptions
    {
        bool caseInsensitive = false;
        bool partialKey = false;
    };

    ClientDataSet(const QString &name, const QString &providerName, QObject *parent = nullptr);
    ~ClientDataSet() override;

    QString name() const { return objectName(); }
    QString providerName() const { return m_providerName; }
    const TableDef *table() const { return m_table; }
    void setConnection(RemoteConnection *connection) { m_connection = connection; }
    RemoteConnection *connection() const { return m_connection; }

    // Statement and parameters
    void setCommandText(const QString &text);
    QString commandText() const { return m_commandText; }
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams();

    // Opening and running. False with lastError() on any failure; nothing half-done.
    bool open();
    // Opens the data sets, each on its own command text and parameters, together: their rows are
    // read side by side over connections of their own. All open or none; false with lastError()
    // of the one that failed.
    static bool openTogether(const QVector<ClientDataSet *> &dataSets);
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    // Runs the command text as an INSERT, UPDATE or DELETE; -1 on failure.
    qint64 execute();
    QString lastError() const { return m_lastError; }

    // Cursor over the visible rows (filtered and ordered)
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const;
    int recordNo() const;           // 1-based, 0 when empty
    bool setRecordNo(int recordNo); // 1-based
    // Fields joined by ';', one value per field. Posts a pending edit first.
    bool locate(const QString &fieldNames, const QVariantList &values)
    {
        return locate(fieldNames, values, LocateOptions());
    }
    bool locate(const QString &fieldNames, const QVariantList &values, LocateOptions options);

    // Editing
    State state() const { return m_state; }
    void insert();
    void append();
    void edit();
    bool post();
    void cancel();
    void deleteRecord();

    // Fields of the current row, found by name without regard to case.
    int fieldCount() const;
    const FieldDef &fieldDef(int index) const;
    int fieldIndex(const QString &name) const;
    QVariant value(const QString &name) const;
    QVariant value(int fieldIndex) const;
    QString text(const QString &name) const;  // value as text, empty for null
    int integer(const QString &name) const;   // value as integer, 0 for null
    double number(const QString &name) const; // value as double, 0 for null
    // Needs Edit or Insert; text is cut to the field's width. False for an unknown or read-only field.
    bool setValue(const QString &name, const QVariant &value);
    bool setValue(int fieldIndex, const QVariant &value);
    // The server's row number of the current row, for tables without a key; -1 when none came.
    qint64 rowId() const;
    // Values of a visible row without moving the cursor.
    QVariant valueAt(int visibleRow, int fieldIndex) const;

    // Change log
    int changeCount() const;
    UpdateStatus updateStatus() const;
    // The pending changes in the order they were made, as apply would send them.
    QVector<Change> delta() const;
    // Sends the log; returns the number of refused rows, -1 when the server could not be asked.
    // The log is kept unless the server committed it. Each refused row goes to onReconcileError,
    // whose answer decides what becomes of it; without a handler it stays in the log.
    int applyUpdates(int maxErrors);
    void cancelUpdates();

    // Client-side ordering: field names joined by ';', ascending (nulls first) unless descending,
    // stable. Empty: the server's order. False for an unknown field; the ordering is then unchanged.
    bool setIndexFieldNames(const QString &fieldNames, bool descending = false);
    QString indexFieldNames() const { return m_indexFieldNames; }
    // Filter expressions: comparisons (=, <>, <, >, <=, >=, LIKE with % and _) of a field or
    // [field] with a number or quoted text, joined by AND and OR, with parentheses and NOT.
    bool setFilter(const QString &expression);
    QString filter() const { return m_filterText; }
    void setFiltered(bool filtered);
    bool isFiltered() const { return m_filtered; }

    // Bound views stop following the data set until the matching enableControls.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Events
    std::function<void(ClientDataSet &)> beforeDelete;
    std::function<void(ClientDataSet &)> afterDelete;
    std::function<void(ClientDataSet &)> afterPost;
    std::function<void(ClientDataSet &)> onNewRecord;
    std::function<ReconcileAction(ClientDataSet &, ReconcileError &)> onReconcileError;

Q_SIGNALS:
    // For bound views: rows were replaced, one row's values changed, or the cursor moved.
    void dataReset();
    void rowChanged(int visibleRow);
    void currentChanged(int visibleRow);
    void stateChanged();

private:
    struct Record;
    struct Private;
    class RowLoader;

    bool fail(const QString &message);
    bool send(const char *path, const QByteArray &request, QByteArray *reply);
    void setState(State state);
    void checkBrowseMode();
    void beginInsert(int storedRow, int visibleRow);
    int currentRow() const;
    void setCursor(int visibleRow, bool bof, bool eof);
    void refreshVisible(int keepRow, bool forceReset);
    void removeDroppedRows(int *keepRow);
    bool readRows(const QByteArray &body, QVector<Record> *rows, QString *problem) const;
    QVector<int> changeLog() const;
    Change changeFor(const Record &record) const;
    void commit(const QVector<int> &log, const ApplyReply &reply);
    ReconcileError reconcileError(int row, const QString &message) const;
    QVector<QVariant> serverValues(const Record &record) const;
    void reconcile(int row, ReconcileAction action, const ReconcileError &error);
    void undo(Record &record);
    void notifyReset();
    void notifyRow(int visibleRow);
    void notifyCurrent();

    QString m_providerName;
    const TableDef *m_table = nullptr;
    RemoteConnection *m_connection = nullptr;
    QString m_commandText;
    QString m_lastError;
    State m_state = State::Inactive;
    QString m_indexFieldNames;
    QString m_filterText;
    bool m_filtered = false;
    int m_disableCount = 0;
    std::unique_ptr<Private> d;
};

} // namespace xumexam
