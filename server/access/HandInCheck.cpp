/*
 * Compares the rows a student's workstation wants written with what the database says they may
 * hold. agrees() picks one check by the statement's Verify value, and that check ends at the first
 * disagreement, with the reason in *refusal, or at the first failed query. Rows for single choices
 * and blanks are measured against the exam's items and the answers frozen by HandInFreeze. The
 * choice total is measured against examcheck rows already stored, so a total above zero can pass
 * only after the rows it sums up are in the database.
 */
#include "HandInCheck.h"

#include "Catalogue.h"
#include "Database.h"
#include "HandInFreeze.h"
#include "NameMatch.h"
#include "PracticeTally.h"
#include "StorageValue.h"

#include <algorithm>
#include <cmath>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace xumexam::HandInCheck {

using StatementRegistry::Verify;

namespace {

// Points and totals come back through both backends' doubles and sums.
constexpr double kTolerance = 0.001;

// Walks the map instead of looking the name up, so that sameName() decides which column names
// match. A missing column gives an invalid QVariant, which the callers read as 0 or empty text;
// those that must tell missing from zero pass given.
QVariant valueOf(const QVariantMap &values, const char *name, bool *given = nullptr)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (sameName(it.key(), QString::fromLatin1(name))) {
            if (given)
                *given = true;
            return it.value();
        }
    }
    if (given)
        *given = false;
    return {};
}

// The workstation's comparison: characters 0 to 32 dropped at both ends, nothing else.
QString trimmedAsCompared(const QString &text)
{
    // "\t B " becomes "B". QString::trimmed() would differ: it also drops wide Unicode spaces such
    // as U+3000, which stay here, and it keeps control characters such as U+0001, which go here.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    // Stopping at begin makes a text of nothing but blanks come out empty.
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

// The key as the one-character field holds it.
QString storedKey(const QString &key)
{
    // Counts whole code points, so a character that takes two UTF-16 units is not cut in half. A
    // key "AB" gives "A", and a blank key gives an empty string.
    const QList<uint> characters = key.trimmed().toUcs4();
    return characters.isEmpty()
               ? QString()
               : QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), 1);
}

bool sameNumber(double a, double b)
{
    // 2.0005 counts as 2, while 2.01 does not.
    return std::fabs(a - b) <= kTolerance;
}

struct StoredItem
{
    QString key;
    double points = 0;
};

// The exam's items by id, read once per exam of the packet.
bool itemsOf(QSqlDatabase &db, qint64 exam, QHash<qint64, StoredItem> *items, QString *problem)
{
    PreparedQuery query = Database::prepare(
        db, QStringLiteral("SELECT \"id\", \"answer\", \"score\" FROM \"examitem\" WHERE \"examid\" = ?"),
        problem);
    if (!query.isValid() || !query.exec({exam}, problem))
        return false;
    while (query->next())
        items->insert(query->value(0).toLongLong(), {query->value(1).toString(), query->value(2).toDouble()});
    return true;
}

// The answers frozen at the hand-in of each exam the changes name, read once.
class FrozenAnswers
{
public:
    // Holds db by reference, so it must not outlive the connection; each check makes its own for
    // the length of one call.
    FrozenAnswers(QSqlDatabase &db, const QString &user) : m_db(db), m_user(user) {}
    // Null means only that the database failed. A paper with no frozen answers is cached as empty
    // ones, so a choice row for it that states an answer is refused. The pointer leads into the
    // hash and may dangle once another exam is inserted, so use it before the next call.
    const HandInFreeze::Answers *of(qint64 exam, QString *problem)
    {
        if (!m_answers.contains(exam)) {
            HandInFreeze::Answers answers;
            bool found = false;
            if (!HandInFreeze::read(m_db, exam, m_user, &answers, &found, problem))
                return nullptr;
            m_answers.insert(exam, answers);
        }
        return &m_answers[exam];
    }

private:
    QSqlDatabase &m_db;
    QString m_user;
    QHash<qint64, HandInFreeze::Answers> m_answers;
};

// Takes the rows one by one and lets each pass only if its item belongs to the exam, appears once
// in the packet, repeats the frozen answer and carries the stored key and points. Deleted rows are
// passed over.
bool choiceResults(QSqlDatabase &db, const QVector<Change> &changes, const QString &user, QString *refusal,
                   QString *problem)
{
    FrozenAnswers frozen(db, user);
    QHash<qint64, QHash<qint64, StoredItem>> exams;
    QSet<QPair<qint64, qint64>> checked;
    for (const Change &change : changes) {
        if (change.kind == ChangeKind::Delete)
            continue;
        const QVariantMap &row = change.newValues;
        const qint64 exam = valueOf(row, "Examid").toLongLong();
        const qint64 item = valueOf(row, "ExamitemID").toLongLong();
        // Must be asked before exams[exam] below, which inserts an empty entry for a new exam and
        // would make it look as if it had been read.
        const bool read = exams.contains(exam);
        QHash<qint64, StoredItem> &items = exams[exam];
        if (!read && !itemsOf(db, exam, &items, problem))
            return false;
        const auto stored = items.constFind(item);
        if (stored == items.constEnd()) {
            *refusal = QStringLiteral("checks item %1, which is no item of the exam").arg(item);
            return false;
        }
        // The pair is needed because one packet may name several exams. Only the rows of this
        // packet are compared here, not those already stored.
        if (checked.contains({exam, item})) {
            *refusal = QStringLiteral("checks item %1 twice").arg(item);
            return false;
        }
        checked.insert({exam, item});
        const HandInFreeze::Answers *answers = frozen.of(exam, problem);
        if (!answers)
            return false;
        // The frozen choice is cut to its first character after trimming, so a frozen "B" needs a
        // StudAns of "B". An item without a frozen answer gives empty text, and the row's answer
        // must then be blank too.
        if (trimmedAsCompared(valueOf(row, "StudAns").toString()) !=
            trimmedAsCompared(answers->choices.value(item)).left(1)) {
            *refusal = QStringLiteral("checks item %1 with another answer than the one handed in").arg(item);
            return false;
        }
        const QString result = valueOf(row, "Result").toString().trimmed();
        // Compares case as well: an answer "b" does not earn the key "B".
        const bool right =
            trimmedAsCompared(stored->key) == trimmedAsCompared(valueOf(row, "StudAns").toString());
        // For an item with key "B" and 2 points, Answer must be "B" and Score 2 whatever the
        // result. A StudAns of "B" may then be marked "O" or "X", a StudAns of "C" only "X". A
        // missing column is compared as empty text or 0, so modified rows must bring these columns
        // too.
        if (valueOf(row, "Answer").toString().trimmed() != storedKey(stored->key) ||
            !sameNumber(valueOf(row, "Score").toDouble(), stored->points) ||
            (result != QLatin1String("X") && (result != QLatin1String("O") || !right))) {
            *refusal = QStringLiteral("checks item %1 otherwise than its stored key and points").arg(item);
            return false;
        }
    }
    return true;
}

// What the candidate's stored "O" rows of the exam earn, each item once, at its stored points.
bool earned(QSqlDatabase &db, qint64 exam, const QString &user, double *total, QString *problem)
{
    *total = 0;
    QVariant userid;
    QString ignored;
    // The user is converted as the Userid column stores it, or the comparison in the query could
    // miss the candidate's rows. Renaming the table or the field in the Catalogue needs the same
    // change here.
    const FieldDef *field = Catalogue::table(QStringLiteral("ExamCheck"))->field(QStringLiteral("Userid"));
    // A user the column cannot hold has no rows there. The total stays 0 and the call succeeds, so
    // a claimed total is refused rather than reported as a database failure.
    if (!storedValue(user, *field, &userid, &ignored))
        return true;
    // The points come from examitem, not from the student's rows. Because of IN, two "O" rows for
    // an item of 2 points still earn 2, where a join would count 4.
    PreparedQuery query = Database::prepare(
        db,
        QStringLiteral(
            "SELECT SUM(\"score\") FROM \"examitem\" WHERE \"examid\" = ? AND \"id\" IN "
            "(SELECT \"examitemid\" FROM \"examcheck\" WHERE \"examid\" = ? AND \"userid\" = ? AND "
            "\"result\" = 'O')"),
        problem);
    if (!query.isValid() || !query.exec({exam, exam, userid}, problem))
        return false;
    // SUM over no rows gives one row holding NULL, which reads as 0.
    if (query->next())
        *total = query->value(0).toDouble();
    return true;
}

// What only the checking writes stays empty in a student's rows.
bool noTeachersScores(const QVector<Change> &changes, std::initializer_list<const char *> fields,
                      QString *refusal)
{
    for (const Change &change : changes) {
        for (const char *field : fields) {
            // A missing or NULL field reads as 0 and passes; a negative score is refused like a
            // positive one.
            if (change.kind != ChangeKind::Delete && valueOf(change.newValues, field).toDouble() != 0) {
                *refusal =
                    QStringLiteral("writes %1, which only the checking writes").arg(QLatin1String(field));
                return false;
            }
        }
    }
    return true;
}

// Compares each change with earned() on its own. Totals lower than the checks earn are accepted,
// since only a claim that is too high is refused.
bool choiceTotal(QSqlDatabase &db, const QVector<Change> &changes, const QString &user, QString *refusal,
                 QString *problem)
{
    for (const Change &change : changes) {
        if (change.kind == ChangeKind::Delete)
            continue;
        const QVariantMap &row = change.newValues;
        if (!noTeachersScores({change}, {"FScore", "QScore", "TScore", "Combined"}, refusal))
            return false;
        bool examGiven = false, scoreGiven = false;
        QVariant exam = valueOf(row, "Examid", &examGiven);
        QVariant score = valueOf(row, "score", &scoreGiven);
        // A modification may carry only some of the columns. One that changes just the exam is
        // measured with the stored score, one that changes just the score with the stored exam.
        if (change.kind == ChangeKind::Modify && (!examGiven || !scoreGiven)) {
            // The rest as the row holds it now.
            PreparedQuery query = Database::prepare(
                db, QStringLiteral("SELECT \"examid\", \"score\" FROM \"examscore\" WHERE \"id\" = ?"),
                problem);
            if (!query.isValid() || !query.exec({valueOf(change.oldValues, "id").toLongLong()}, problem))
                return false;
            if (!query->next())
                continue; // no such row: the change fails as it is
            if (!examGiven)
                exam = query->value(0);
            if (!scoreGiven)
                score = query->value(1);
        }
        double total = 0;
        if (!earned(db, exam.toLongLong(), user, &total, problem))
            return false;
        // With stored "O" rows for items of 2 and 3 points, a total of 5 or 5.0005 passes and 5.5
        // is refused.
        if (score.toDouble() > total + kTolerance) {
            *refusal = QStringLiteral("writes a choice total of %1 where the stored checks earn %2")
                           .arg(score.toDouble())
                           .arg(total);
            return false;
        }
    }
    return true;
}

// The answer without its four-character blank label, as the workstation compares it with the key.
QString fillAnswer(const QString &line)
{
    // "(1) Paris" becomes "paris". A line of four characters or fewer becomes empty text.
    return trimmedAsCompared(line.mid(4)).toLower();
}

// A blank earns its points only where the answer is the blank's key, and no more than the blank
// is worth.
bool fillResults(QSqlDatabase &db, const QVector<Change> &changes, const QString &user, QString *refusal,
                 QString *problem)
{
    FrozenAnswers frozen(db, user);
    struct Blank
    {
        QString key;
        double points = 0;
    };
    QHash<qint64, QHash<qint64, Blank>> keys;
    for (const Change &change : changes) {
        if (change.kind == ChangeKind::Delete)
            continue;
        const double earned = valueOf(change.newValues, "score").toDouble();
        // A row that claims no points needs no proof, so its exam and frozen answers are not even
        // read.
        if (earned == 0)
            continue;
        const qint64 exam = valueOf(change.newValues, "examid").toLongLong();
        // Must be tested before keys[exam] creates the entry, so that the blanks of an exam are
        // read once for all its rows.
        if (!keys.contains(exam)) {
            PreparedQuery query = Database::prepare(
                db,
                QStringLiteral(
                    "SELECT \"idseq\", \"fillans\", \"score\" FROM \"examfill\" WHERE \"examid\" = ?"),
                problem);
            if (!query.isValid() || !query.exec({exam}, problem))
                return false;
            QHash<qint64, Blank> &blanks = keys[exam];
            while (query->next())
                blanks.insert(query->value(0).toLongLong(),
                              Blank{trimmedAsCompared(query->value(1).toString()).toLower(),
                                    query->value(2).toDouble()});
        }
        const qint64 number = valueOf(change.newValues, "idseq").toLongLong();
        const auto blank = keys.value(exam).constFind(number);
        // Points are all or nothing: a blank worth 2 may be given 2 or, by the skip above, 0, but
        // 1 is refused.
        if (blank == keys.value(exam).constEnd() || !sameNumber(blank->points, earned)) {
            *refusal =
                QStringLiteral("gives blank %1 %2 points, which it is not worth").arg(number).arg(earned);
            return false;
        }
        const HandInFreeze::Answers *answers = frozen.of(exam, problem);
        if (!answers)
            return false;
        // The answer handed in earns the points, whatever the row says it was.
        if (fillAnswer(answers->blanks.value(number)) != blank->key) {
            *refusal =
                QStringLiteral("gives blank %1 its points for an answer that is not its key").arg(number);
            return false;
        }
    }
    return true;
}

// A practice's score row names no exam: the teachers' lists of an exam never show it. Its total
// is no more than what the rows its check counted earn.
bool practiceScore(QSqlDatabase &db, const QVector<Change> &changes, const QString &user, QString *refusal,
                   QString *problem)
{
    // The whole packet is judged together. Rows claiming 6 and 5 make 11, which is refused when
    // the tally gives 10, although each row alone would pass.
    if (!noTeachersScores(changes, {"FScore", "QScore", "TScore", "Combined"}, refusal))
        return false;
    double claimed = 0, earned = 0;
    for (const Change &change : changes)
        claimed += valueOf(change.newValues, "score").toDouble();
    if (!PracticeTally::earned(db, user, &earned, problem))
        return false;
    if (claimed > earned + kTolerance) {
        *refusal = QStringLiteral("writes a practice total of %1 where its checked rows earn %2")
                       .arg(claimed)
                       .arg(earned);
        return false;
    }
    for (const Change &change : changes) {
        const QVariant exam = valueOf(change.newValues, "Examid");
        PreparedQuery query = Database::prepare(
            db, QStringLiteral("SELECT 1 FROM \"xumexamid\" WHERE \"examid\" = ?"), problem);
        if (!query.isValid() || !query.exec({exam.toLongLong()}, problem))
            return false;
        // The query finds a row only when the number is a known exam's in xumexamid. A missing
        // Examid is looked up as 0.
        if (query->next()) {
            *refusal = QStringLiteral("writes a practice score for exam %1").arg(exam.toLongLong());
            return false;
        }
    }
    return true;
}

// A check counts each bank row once: its use goes up by one, its misses by one or not at all.
bool practiceCounters(const QVector<Change> &changes, QString *refusal)
{
    for (const Change &change : changes) {
        const qint64 row = valueOf(change.oldValues, "id").toLongLong();
        bool usedGiven = false, missGiven = false, usedBefore = false;
        const QVariant used = valueOf(change.newValues, "usedN", &usedGiven);
        const QVariant misses = valueOf(change.newValues, "Wrongn", &missGiven);
        const qint64 before = valueOf(change.oldValues, "usedN", &usedBefore).toLongLong();
        // A use going from 7 to 8 passes, with Wrongn either left out or going from 3 to 4. Wrongn
        // sent unchanged is refused, and so is a change that lacks usedN among its old or new
        // values.
        if (!usedGiven || !usedBefore || used.toLongLong() != before + 1 ||
            (missGiven && misses.toLongLong() != valueOf(change.oldValues, "Wrongn").toLongLong() + 1)) {
            *refusal =
                QStringLiteral("counts bank item %1 otherwise than one use and at most one miss").arg(row);
            return false;
        }
    }
    return true;
}

} // namespace

bool agrees(QSqlDatabase &db, Verify what, const QVector<Change> &changes, const QString &user,
            QString *refusal, QString *problem)
{
    // Cleared first so that, after false, a text in *refusal means the rows disagree and an empty
    // one that the database failed.
    refusal->clear();
    // A Verify value without a case here falls through to true and its rows are taken unchecked,
    // so a new value needs its own case.
    switch (what) {
    case Verify::ChoiceResults:
        return choiceResults(db, changes, user, refusal, problem);
    case Verify::ChoiceTotal:
        return choiceTotal(db, changes, user, refusal, problem);
    case Verify::FillResults:
        return fillResults(db, changes, user, refusal, problem);
    case Verify::PracticeScore:
        return practiceScore(db, changes, user, refusal, problem);
    case Verify::PracticeCounters:
        return practiceCounters(changes, refusal);
    case Verify::EssayAnswers:
        return noTeachersScores(changes, {"Qscore"}, refusal);
    case Verify::Nothing:
        break;
    }
    return true;
}

} // namespace xumexam::HandInCheck
