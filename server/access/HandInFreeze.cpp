/*
 * Keeps one set of answers per exam and student in xumhandin, each set as JSON text.
 * fromArguments() unpacks the call, freeze() stores the answers unless read() already finds some,
 * and read() gives them back for later checks. Both trim the user the same way, or a stored paper
 * would not be found again.
 */
#include "HandInFreeze.h"

#include "Catalogue.h"
#include "Database.h"
#include "StorageValue.h"

#include <QCborMap>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace xumexam::HandInFreeze {

namespace {

// JSON names must be text, so item 12 answered "B" is stored as {"12":"B"}; fromJson() turns the
// names back into numbers.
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
    // Text that is not a JSON object, an empty column included, gives no answers rather than an
    // error.
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        answers.insert(it.key().toLongLong(), it.value().toString());
    return answers;
}

} // namespace

bool fromArguments(const QCborArray &args, qint64 *exam, Answers *answers)
{
    // Tested before anything is written, so on false *exam and *answers are as the caller left
    // them.
    if (args.size() != 3 || !args.at(0).isInteger() || !args.at(1).isMap() || !args.at(2).isMap())
        return false;
    *exam = args.at(0).toInteger();
    const auto read = [](const QCborMap &map, QHash<qint64, QString> *out) {
        // Ids may come as integers or as text, so 7 and "7" name the same item and the later one
        // wins. Entries are added to what *answers already holds.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out->insert(it.key().isInteger() ? it.key().toInteger() : it.key().toString().toLongLong(),
                        it.value().toString());
    };
    read(args.at(1).toMap(), &answers->choices);
    read(args.at(2).toMap(), &answers->blanks);
    return true;
}

bool freeze(QSqlDatabase &db, qint64 exam, const QString &user, const Answers &answers, const QDateTime &at,
            QString *problem)
{
    Answers earlier;
    bool found = false;
    if (!read(db, exam, user, &earlier, &found, problem))
        return false;
    // A repeated hand-in counts as success and writes nothing.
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
    // Without a row *answers stays untouched, so callers start with an empty one.
    if (*found)
        *answers = Answers{fromJson(query->value(0).toString()), fromJson(query->value(1).toString())};
    return true;
}

} // namespace xumexam::HandInFreeze
