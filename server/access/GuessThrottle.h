#pragma once

#include <chrono>
#include <mutex>
#include <QHash>
#include <QString>

namespace xumexam {

struct GuessLimits
{
    int freeMisses = 5;
    std::chrono::milliseconds firstWait{1000};
    std::chrono::milliseconds longestWait{5 * 60 * 1000};
    std::chrono::milliseconds forgetAfter{15 * 60 * 1000};
};

// Guesses of passwords, identity numbers and the proctor password, counted per account and per
// address. Every attempt counts as a miss until it is found right, so guesses sent side by side
// are held too; after the free misses each further one makes the account and the address wait
// twice as long as the one before, up to a longest wait. Misses are forgotten after a quiet spell.
class GuessThrottle
{
public:
    enum class Kind
    {
        Login,
        Identity,
        Proctor
    };
    explicit GuessThrottle(GuessLimits limits = GuessLimits()) : m_limits(limits) {}

    // Zero when the attempt may go ahead, and then it counts as a miss; else how long the
    // account or the address must still wait, and nothing is counted.
    std::chrono::milliseconds attempt(Kind kind, const QString &account, const QString &address);
    // The attempt was right: the account starts afresh, and the address gets its miss back.
    void succeeded(Kind kind, const QString &account, const QString &address);

private:
    using Clock = std::chrono::steady_clock;
    struct Misses
    {
        int count = 0;
        Clock::time_point last;
        Clock::time_point until; // no guess before this
    };
    static QString key(Kind kind, char what, const QString &name);
    Misses *current(const QString &key, Clock::time_point now);
    void miss(Misses &misses, Clock::time_point now) const;
    void forgetQuietOnes(Clock::time_point now);

    GuessLimits m_limits;
    std::mutex m_mutex;
    QHash<QString, Misses> m_misses;
};

} // namespace xumexam
