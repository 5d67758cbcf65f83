#pragma once

#include <chrono>
#include <QString>

namespace xumexam {

class Database;

struct GuessLimits
{
    int freeMisses = 5;
    std::chrono::milliseconds firstWait{1000};
    std::chrono::milliseconds longestWait{5 * 60 * 1000};
    std::chrono::milliseconds forgetAfter{15 * 60 * 1000};
};

// Guesses of passwords, identity numbers, the proctor password and exams' codes, counted per account and per
// address. Every attempt counts as a miss until it is found right, so guesses sent side by side
// are held too; after the free misses each further one makes the account and the address wait
// twice as long as the one before, up to a longest wait. Misses are forgotten after a quiet spell.
// The counts live in the server's table xumguess, so every server on the database counts together.
class GuessThrottle
{
public:
    enum class Kind
    {
        Login,
        Identity,
        Proctor,
        ExamCode // an exam's code typed to find its row
    };
    explicit GuessThrottle(Database &database, GuessLimits limits = GuessLimits())
        : m_database(database), m_limits(limits)
    {}

    // *wait zero when the attempt may go ahead, and then it counts as a miss; else how long the
    // account or the address must still wait, and nothing is counted. False when the database fails.
    bool attempt(Kind kind, const QString &account, const QString &address, std::chrono::milliseconds *wait,
                 QString *problem);
    // The attempt was right: the account starts afresh, and the address gets its miss back.
    bool succeeded(Kind kind, const QString &account, const QString &address, QString *problem);

private:
    // A digest: the table holds no account as it was typed.
    static QString key(Kind kind, char what, const QString &name);

    Database &m_database;
    GuessLimits m_limits;
};

} // namespace xumexam
