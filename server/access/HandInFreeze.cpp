#include "HandInFreeze.h"

#include "Catalogue.h"
#include "Database.h"
#include "StorageValue.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace xumexam::HandInFreeze {

namespace {

QString toJson(const QHash<qint64, QString> &answers)
{
    QJsonObject object;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        object.insert(QString::number(it.key()), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QHash<qint64, QString> fromJson(const QString &text)
{
    QHash<qint64, QString> answers;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        answers.insert(it.key().toLongLong(), it.value().toString());
    return answers;
}

} // namespace

bool freeze(QSqlDatabase &db, qint64 exam, const QString &user, const Answers &answers, const QDateTime &at,
            QString *problem)
{
    Answers earlier;
    bool found = false;
    if (!read(db, exam, user, &earlier, &found, problem))
        return false;
    if (found)
        return true;
    PreparedQuery query = Database::prepare(
        db,
        QStringLiteral(
            "INSERT INTO \"xumhandin\" (\"examid\", \"userid\", \"choices\", \"blanks\", \"handedin\") "
            "VALUES (?, ?, ?, ?, ?)"),
        problem);
    return query.isValid() &&
           query.exec({exam, user.trimmed(), toJson(answers.choices), toJson(answers.blanks),
                       toStorage(at, *Catalogue::serverTable(QStringLiteral("XumHandIn"))
                                          ->field(QStringLiteral("handedin")))},
                      problem);
}

bool read(QSqlDatabase &db, qint64 exam, const QString &user, Answers *answers, bool *found, QString *problem)
{
    PreparedQuery query = Database::prepare(
        db,
        QStringLiteral(
            "SELECT \"choices\", \"blanks\" FROM \"xumhandin\" WHERE \"examid\" = ? AND \"userid\" = ?"),
        problem);
    if (!query.isValid() || !query.exec({exam, user.trimmed()}, problem))
        return false;
    *found = query->next();
    if (*found)
        *answers = Answers{fromJson(query->value(0).toString()), fromJson(query->value(1).toString())};
    return true;
}

} // namespace xumexam::HandInFreeze
