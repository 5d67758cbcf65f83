#include "CommittedEvents.h"

#include "AccessGate.h"
#include "Catalogue.h"
#include "EventLog.h"
#include "NameMatch.h"

#include <algorithm>
#include <QMap>

namespace xumexam {

namespace {

QString valueOf(const QVariantMap &values, const char *field)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (sameName(it.key(), QString::fromLatin1(field)))
            return it.value().toString().trimmed();
    }
    return {};
}

// A field of the row a change is about: a modification sends only the fields it changes.
QString fieldOf(const Change &change, const char *field)
{
    const QString changed = valueOf(change.newValues, field);
    return changed.isEmpty() ? valueOf(change.oldValues, field) : changed;
}

bool isHandInTable(const QString &table)
{
    for (const char *name : {"ExamCheck", "ExamFillAnswer", "ExamAnsScore", "ExamScore"}) {
        if (sameName(table, QString::fromLatin1(name)))
            return true;
    }
    return false;
}

// Who acted: the proctor password's holder, else the session's user.
QString actor(const Session &session)
{
    return (session.grants & StatementRegistry::Proctor) ? QStringLiteral("proctor") : session.userId;
}

} // namespace

void logCommittedChanges(const CallOrigin &caller, const Admission &admission, const ApplyRequest &request,
                         const ApplyReply &reply)
{
    const TableDef *table = Catalogue::tableForProvider(request.provider);
    if (!reply.committed || !table || !admission.statement)
        return;
    QVector<Change> changes;
    for (int i = 0; i < request.changes.size(); ++i) {
        if (std::none_of(reply.errors.cbegin(), reply.errors.cend(),
                         [i](const RowError &error) { return error.change == i; }))
            changes << request.changes.at(i);
    }
    const QString &name = table->name;
    const QString &address = caller.address;
    if (isHandInTable(name)) {
        // A candidate's own rows only: a teacher's grading writes the same tables.
        if (!admission.statement->ownUser)
            return;
        QMap<QPair<QString, QString>, int> written; // (user, exam) -> rows inserted or changed
        for (const Change &change : changes) {
            const QPair<QString, QString> attempt{fieldOf(change, "Userid"), fieldOf(change, "Examid")};
            written[attempt] += change.kind == ChangeKind::Delete ? 0 : 1;
        }
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            EventLog::handInCommitted(address, it.key().first, it.key().second, name, it.value());
        return;
    }
    const bool entries = sameName(name, QStringLiteral("ExamLog"));
    const bool delays = sameName(name, QStringLiteral("ExamDelay"));
    for (const Change &change : changes) {
        const QString user = fieldOf(change, "Userid");
        const QString exam = fieldOf(change, "Examid");
        if (entries && change.kind == ChangeKind::Insert)
            EventLog::examEntered(address, user, exam);
        else if (entries && change.kind == ChangeKind::Delete)
            EventLog::entryCleared(address, actor(admission.session), user, exam);
        // The consent form's re-entry grants its time on the candidate's own session; the login
        // form's panel on the proctor's alone.
        else if (delays && change.kind != ChangeKind::Delete && !admission.session.userId.isEmpty())
            EventLog::reEntered(address, user, exam, fieldOf(change, "ExamDelayTime"));
        else if (delays && change.kind != ChangeKind::Delete)
            EventLog::extensionGranted(address, actor(admission.session), user, exam,
                                       fieldOf(change, "ExamDelayTime"));
    }
}

} // namespace xumexam
