#include "SessionStore.h"

#include "Catalogue.h"
#include "Database.h"
#include "StorageValue.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace xumexam {

namespace {

// A session used again within this many seconds keeps the time it was last marked.
constexpr int kTouchSeconds = 60;

QString digest(const QString &token)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
}

QString newToken()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

const FieldDef &lastUseField()
{
    static const FieldDef field =
        *Catalogue::serverTable(QStringLiteral("XumSession"))->field(QStringLiteral("lastuse"));
    return field;
}

QVariant stored(const QDateTime &time)
{
    return toStorage(time, lastUseField());
}

} // namespace

SessionStore::SessionStore(Database &database, int idleSeconds)
    : m_database(database), m_idleSeconds(idleSeconds)
{}

bool SessionStore::write(const QString &sql, const QVariantList &values, QString *problem)
{
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            PreparedQuery query = Database::prepare(db, sql, failure);
            return query.isValid() && query.exec(values, failure) ? WriteOutcome::Commit
                                                                  : WriteOutcome::Failed;
        },
        problem);
    return outcome == WriteOutcome::Commit;
}

bool SessionStore::open(const QString &replacing, const QString &userId, int role, unsigned grants,
                        Session *session, QString *problem)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString token = newToken();
    const WriteOutcome outcome = m_database.write(
        [&](QSqlDatabase &db, QString *failure) {
            const auto run = [&](const QString &sql, const QVariantList &values) {
                PreparedQuery query = Database::prepare(db, sql, failure);
                return query.isValid() && query.exec(values, failure);
            };
            // Sessions left idle are cleared as new ones open.
            const bool done =
                run(QStringLiteral("DELETE FROM \"xumsession\" WHERE \"lastuse\" < ? OR \"token\" = ?"),
                    {stored(now.addSecs(-m_idleSeconds)), digest(replacing)}) &&
                run(QStringLiteral(
                        "INSERT INTO \"xumsession\" (\"token\", \"userid\", \"usertype\", \"grants\", "
                        "\"lastuse\") VALUES (?, ?, ?, ?, ?)"),
                    {digest(token), userId, role, int(grants), stored(now)});
            return done ? WriteOutcome::Commit : WriteOutcome::Failed;
        },
        problem);
    if (outcome != WriteOutcome::Commit)
        return false;
    *session = Session{token, userId, role, grants};
    return true;
}

bool SessionStore::find(const QString &token, Session *session, QString *problem)
{
    *session = Session();
    if (token.isEmpty())
        return true;
    QDateTime lastUse;
    Session found;
    const bool ran = m_database.read(
        [&](QSqlDatabase &db, QString *failure) {
            PreparedQuery query = Database::prepare(
                db,
                QStringLiteral("SELECT \"userid\", \"usertype\", \"grants\", \"lastuse\" FROM "
                               "\"xumsession\" WHERE \"token\" = ?"),
                failure);
            if (!query.isValid() || !query.exec({digest(token)}, failure))
                return false;
            if (query->next()) {
                found = Session{token, query->value(0).toString().trimmed(), query->value(1).toInt(),
                                unsigned(query->value(2).toInt())};
                lastUse = fromStorage(query->value(3), lastUseField()).toDateTime();
            }
            return true;
        },
        problem);
    if (!ran)
        return false;
    if (!found.isOpen())
        return true;
    const QDateTime now = QDateTime::currentDateTime();
    if (lastUse.addSecs(m_idleSeconds) < now)
        return end(token, problem);
    if (lastUse.addSecs(kTouchSeconds) < now &&
        !write(QStringLiteral("UPDATE \"xumsession\" SET \"lastuse\" = ? WHERE \"token\" = ?"),
               {stored(now), digest(token)}, problem))
        return false;
    *session = found;
    return true;
}

bool SessionStore::update(const Session &session, QString *problem)
{
    return write(
        QStringLiteral("UPDATE \"xumsession\" SET \"usertype\" = ?, \"grants\" = ? WHERE \"token\" = ?"),
        {session.role, int(session.grants), digest(session.token)}, problem);
}

bool SessionStore::end(const QString &token, QString *problem)
{
    return token.isEmpty() ||
           write(QStringLiteral("DELETE FROM \"xumsession\" WHERE \"token\" = ?"), {digest(token)}, problem);
}

} // namespace xumexam
