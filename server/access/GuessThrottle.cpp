#include "GuessThrottle.h"

namespace xumexam {

namespace {

// Enough for every account and workstation of a campus; beyond it the quiet ones are dropped.
constexpr int kKept = 50000;

} // namespace

QString GuessThrottle::key(Kind kind, char what, const QString &name)
{
    return QString::number(int(kind)) + QLatin1Char(what) + name.trimmed().toLower();
}

GuessThrottle::Misses *GuessThrottle::current(const QString &key, Clock::time_point now)
{
    auto it = m_misses.find(key);
    if (it == m_misses.end())
        return nullptr;
    if (now - it->last > m_limits.forgetAfter && now >= it->until) {
        m_misses.erase(it);
        return nullptr;
    }
    return &*it;
}

void GuessThrottle::miss(Misses &misses, Clock::time_point now) const
{
    ++misses.count;
    misses.last = now;
    const int over = misses.count - m_limits.freeMisses;
    if (over < 0)
        return;
    auto wait = m_limits.firstWait;
    for (int i = 0; i < over && wait < m_limits.longestWait; ++i)
        wait *= 2;
    misses.until = now + std::min(wait, m_limits.longestWait);
}

void GuessThrottle::forgetQuietOnes(Clock::time_point now)
{
    if (m_misses.size() < kKept)
        return;
    for (auto it = m_misses.begin(); it != m_misses.end();) {
        if (now - it->last > m_limits.forgetAfter && now >= it->until)
            it = m_misses.erase(it);
        else
            ++it;
    }
}

std::chrono::milliseconds GuessThrottle::attempt(Kind kind, const QString &account, const QString &address)
{
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    const QString keys[] = {key(kind, 'u', account), key(kind, 'a', address)};
    const bool named[] = {!account.trimmed().isEmpty(), !address.isEmpty()};
    Clock::duration wait{0};
    for (int i = 0; i < 2; ++i) {
        if (const Misses *misses = named[i] ? current(keys[i], now) : nullptr)
            wait = std::max(wait, misses->until - now);
    }
    if (wait > Clock::duration::zero())
        return std::chrono::ceil<std::chrono::milliseconds>(wait);
    forgetQuietOnes(now);
    for (int i = 0; i < 2; ++i) {
        if (named[i])
            miss(m_misses[keys[i]], now);
    }
    return std::chrono::milliseconds::zero();
}

void GuessThrottle::succeeded(Kind kind, const QString &account, const QString &address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_misses.remove(key(kind, 'u', account));
    auto it = m_misses.find(key(kind, 'a', address));
    if (it == m_misses.end())
        return;
    if (--it->count <= 0)
        m_misses.erase(it);
    else if (it->count < m_limits.freeMisses)
        it->until = {};
}

} // namespace xumexam
