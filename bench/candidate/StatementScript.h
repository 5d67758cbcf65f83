#pragma once

#include "RecordingProxy.h"
#include "WireMessages.h"

#include <QVector>

namespace xumexam::bench {

// One decoded call of a recorded exam.
struct ScriptCall
{
    enum Kind
    {
        Open,
        OpenBatch,
        Execute,
        Apply,
        Call,
    } kind = Open;
    CommandRequest command;
    QVector<CommandRequest> batch; // the opens of an OpenBatch
    ApplyRequest apply;
    CallRequest call;

    const char *path() const;
    QByteArray body() const;
};

// The calls of one candidate's recorded exam, played again for other candidates: every value
// that was the recorded candidate's id becomes the other's, so the rows written never collide.
class StatementScript
{
public:
    // False with error when a call cannot be read.
    bool load(const QVector<RecordedCall> &calls, const QString &userid, QString *error);
    QVector<ScriptCall> forUser(const QString &userid) const;
    int size() const { return int(m_calls.size()); }

private:
    QVariant substituted(const QVariant &value, const QString &userid) const;

    QVector<ScriptCall> m_calls;
    QString m_userid;
};

} // namespace xumexam::bench
