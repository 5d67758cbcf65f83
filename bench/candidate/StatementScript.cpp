/*
 * Decodes recorded wire calls into typed calls that can be encoded again for another candidate.
 * load picks the message type of each recorded body by its path, fills m_calls and keeps the
 * recorded candidate's id. forUser then copies those calls and replaces that id wherever it stands
 * as a value, so load has to succeed first. path and body give the request that a ScriptCall
 * stands for.
 */
#include "StatementScript.h"

namespace xumexam::bench {

const char *ScriptCall::path() const
{
    // Indexed by kind, so the order must stay that of the enum: Apply is 3 and gives "/apply".
    static const char *const paths[] = {"/open", "/openbatch", "/execute", "/apply", "/call"};
    return paths[kind];
}

QByteArray ScriptCall::body() const
{
    switch (kind) {
    case Open:
    case Execute:
        return wire::encode(command);
    case OpenBatch:
        return wire::encode(OpenBatchRequest{batch});
    case Apply:
        return wire::encode(apply);
    case Call:
        return wire::encode(call);
    }
    return {};
}

bool StatementScript::load(const QVector<RecordedCall> &calls, const QString &userid, QString *error)
{
    m_userid = userid;
    m_calls.clear();
    for (const RecordedCall &recorded : calls) {
        ScriptCall call;
        bool ok = false;
        if (recorded.path == QLatin1String("/open") || recorded.path == QLatin1String("/execute")) {
            call.kind = recorded.path == QLatin1String("/open") ? ScriptCall::Open : ScriptCall::Execute;
            ok = wire::decode(recorded.body, &call.command, error);
        } else if (recorded.path == QLatin1String("/openbatch")) {
            call.kind = ScriptCall::OpenBatch;
            OpenBatchRequest request;
            ok = wire::decode(recorded.body, &request, error);
            call.batch = request.opens;
        } else if (recorded.path == QLatin1String("/apply")) {
            call.kind = ScriptCall::Apply;
            ok = wire::decode(recorded.body, &call.apply, error);
        } else if (recorded.path == QLatin1String("/call")) {
            call.kind = ScriptCall::Call;
            ok = wire::decode(recorded.body, &call.call, error);
        }
        // Also taken for a path that no branch above knows, as ok is then still false. The calls
        // decoded before it stay in m_calls.
        if (!ok) {
            *error = recorded.path + QStringLiteral(": ") + *error;
            return false;
        }
        m_calls << call;
    }
    return true;
}

QVariant StatementScript::substituted(const QVariant &value, const QString &userid) const
{
    // The whole trimmed value has to equal the id: for the id 5123 both the number 5123 and the
    // text " 5123 " are replaced, while "51234" is kept.
    if (value.toString().trimmed() != m_userid)
        return value;
    // Text stays text; a match of another type becomes a 64-bit number.
    return value.typeId() == QMetaType::QString ? QVariant(userid) : QVariant(userid.toLongLong());
}

QVector<ScriptCall> StatementScript::forUser(const QString &userid) const
{
    QVector<ScriptCall> calls = m_calls;
    // load fills only the fields of the call's own kind, so the loops can run over the others
    // without asking for kind.
    for (ScriptCall &call : calls) {
        for (Param &param : call.command.params)
            param.value = substituted(param.value, userid);
        for (CommandRequest &open : call.batch) {
            for (Param &param : open.params)
                param.value = substituted(param.value, userid);
        }
        for (Change &change : call.apply.changes) {
            for (QVariantMap *values : {&change.oldValues, &change.newValues}) {
                for (auto it = values->begin(); it != values->end(); ++it)
                    it.value() = substituted(it.value(), userid);
            }
        }
    }
    return calls;
}

} // namespace xumexam::bench
