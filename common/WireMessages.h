#pragma once

#include "FieldDef.h"

#include <QCborArray>
#include <QVariant>
#include <QVector>

namespace xumexam {

// The four calls of the wire (see docs/protocol.md) and their replies.

struct Param
{
    QString name;
    QVariant value;
};

// Shared by open and execute: a provider, one statement and its parameters.
struct CommandRequest
{
    QString provider;
    QString command;
    QVector<Param> params;
};

// Several opens in one call, each admitted and run as a single /open would be.
struct OpenBatchRequest
{
    QVector<CommandRequest> opens;
};

struct OpenReply
{
    QVector<FieldDef> fields;
    QVector<QVector<QVariant>> rows;
    // One server row id per row, for tables whose rows the client cannot tell apart by key.
    QVector<qint64> rowIds;
};

// Takes the rows of an /open reply as they are read, for a reader that keeps them in a form of its
// own rather than as an OpenReply.
class OpenReplyHandler
{
public:
    virtual ~OpenReplyHandler() = default;
    // The field list, before any row; false with a message stops the reading.
    virtual bool fields(const QVector<FieldDef> &fields, QString *error) = 0;
    // One row, one value per field; the handler may move the values out.
    virtual void row(QVector<QVariant> &values) = 0;
    // One server row id per row, after the rows; only for tables that have them.
    virtual void rowIds(const QVector<qint64> &ids) = 0;
};

struct ExecuteReply
{
    qint64 rowsAffected = 0;
};

enum class ChangeKind
{
    Insert,
    Modify,
    Delete
};

QString changeKindName(ChangeKind kind);

struct Change
{
    ChangeKind kind = ChangeKind::Insert;
    qint64 rowId = -1; // -1: none
    QVariantMap oldValues;
    QVariantMap newValues;
};

struct ApplyRequest
{
    QString provider;
    QString command;
    int maxErrors = 0; // negative: any number of errors is tolerated
    QVector<Change> changes;
};

struct RowError
{
    int change = -1;
    QString message;
};

struct InsertedRow
{
    int change = -1;
    qint64 rowId = -1;
};

struct ApplyReply
{
    bool committed = false;
    QVector<RowError> errors;
    QVector<InsertedRow> inserted;
};

struct CallRequest
{
    QString method;
    QCborArray args;
};

struct WireError
{
    QString code;
    QString message;
};

// Encoding always succeeds; decoding returns false with a message on a malformed body.
namespace wire {

QByteArray encode(const CommandRequest &m);
QByteArray encode(const OpenReply &m);
QByteArray encode(const ExecuteReply &m);
QByteArray encode(const ApplyRequest &m);
QByteArray encode(const ApplyReply &m);
QByteArray encode(const CallRequest &m);
QByteArray encodeCallResult(const QCborValue &result);
QByteArray encode(const WireError &m);

QByteArray encode(const OpenBatchRequest &m);
// A batch's reply from the encoded replies of its opens, in their order.
QByteArray encodeOpenBatchReply(const QVector<QByteArray> &replies);

// Requests are read item by item, never as a value tree first.
bool decode(const QByteArray &body, CommandRequest *m, QString *error);
bool decode(const QByteArray &body, OpenBatchRequest *m, QString *error);
// A batch's reply cut into the encoded replies of its opens, each readable as an /open reply.
bool splitOpenBatchReply(const QByteArray &body, QVector<QByteArray> *replies, QString *error);
bool decode(const QByteArray &body, OpenReply *m, QString *error);
// The same reply read straight into the handler, row by row.
bool decode(const QByteArray &body, OpenReplyHandler &handler, QString *error);
bool decode(const QByteArray &body, ExecuteReply *m, QString *error);
bool decode(const QByteArray &body, ApplyRequest *m, QString *error);
bool decode(const QByteArray &body, ApplyReply *m, QString *error);
bool decode(const QByteArray &body, CallRequest *m, QString *error);
bool decodeCallResult(const QByteArray &body, QCborValue *result, QString *error);
bool decode(const QByteArray &body, WireError *m, QString *error);

// A change packet as a value, as it travels inside a call argument.
QCborValue changesToCbor(const QVector<Change> &changes);
bool changesFromCbor(const QCborValue &value, QVector<Change> *changes, QString *error);

} // namespace wire

} // namespace xumexam
