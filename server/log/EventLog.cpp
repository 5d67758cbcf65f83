/*
 * Formats events as single text lines and appends them to one destination for the whole process,
 * standard error or a file. The functions for particular events only choose the event name, the
 * fields and whether it is a warning, then pass them to write(). That takes its text from line(),
 * which has quoted() make each value fit to print. All threads share the descriptor under one
 * mutex, held while a line goes out and while the destination changes.
 */
#include "EventLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <QDateTime>
#include <QFile>
#include <unistd.h>

namespace xumexam::EventLog {

namespace {

std::mutex s_mutex;
// Guarded by s_mutex. The value STDERR_FILENO also marks that no log file is open, so there is
// nothing to close.
int s_descriptor = STDERR_FILENO;

// The journal stamps every line itself and reads a "<N>" prefix as the line's priority.
bool toJournal()
{
    // Reads the descriptor, so the caller holds s_mutex. Once a file is in use this is false even
    // under systemd, and lines get a time stamp instead of a priority.
    return s_descriptor == STDERR_FILENO && qEnvironmentVariableIsSet("JOURNAL_STREAM");
}

// A caller's text (a typed user id, a refused statement) may be as long as a request.
constexpr qsizetype kLongestValue = 2000;

// Control characters become blanks first, so a line break in a value cannot split the event into
// two lines, and the blank then forces quotes. An empty value comes out as "", and a "b" as "a
// \"b\"".
QString quoted(const QString &value)
{
    QString text = value.size() > kLongestValue ? value.left(kLongestValue) + QStringLiteral("...") : value;
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    }
    const bool plain = !text.isEmpty() && !text.contains(QLatin1Char(' ')) &&
                       !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('=')) &&
                       !text.contains(QLatin1Char('\\'));
    if (plain)
        return text;
    // Backslashes have to be doubled first; otherwise the ones added before the quotes would be
    // doubled too.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Without the dash, an empty user would print as a pair of quotes.
QString orNone(const QString &user)
{
    return user.isEmpty() ? QStringLiteral("-") : user;
}

} // namespace

bool writeToFile(const QString &path, QString *error)
{
    // Opened before the lock is taken, so a slow open holds up no writer, and a failed one leaves
    // the old destination in use. O_APPEND puts each write at the file's current end.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
    if (descriptor < 0) {
        *error = QStringLiteral("cannot open the log file %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Swapping under the lock keeps write() from using a descriptor that has just been closed.
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_descriptor != STDERR_FILENO)
        ::close(s_descriptor);
    s_descriptor = descriptor;
    return true;
}

// Gives, for example, login user=4100023 role=2. Field names go out unquoted, so they have to be
// plain words without blanks or '='.
QString line(const QString &event, const Fields &fields)
{
    QString text = quoted(event);
    for (const auto &field : fields)
        text += QLatin1Char(' ') + field.first + QLatin1Char('=') + quoted(field.second);
    return text;
}

void write(const QString &event, const Fields &fields, bool warning)
{
    const QString text = line(event, fields);
    // The prefix has to suit the descriptor the line goes to, so the lock covers both the choice
    // and the write. In the journal, <4> is the syslog level for warnings and <6> the one for
    // information.
    std::lock_guard<std::mutex> lock(s_mutex);
    const QByteArray bytes =
        (toJournal() ? QByteArray(warning ? "<4>" : "<6>")
                     : QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ') +
        text.toUtf8() + '\n';
    // One write of the whole line, so lines of several threads never interleave.
    ssize_t written = 0;
    // A call may take only part of the line: if 60 of 100 bytes are taken, the next pass sends the
    // other 40. An interrupted call is repeated; any other failure drops the rest without telling
    // the caller.
    while (written < bytes.size()) {
        const ssize_t n = ::write(s_descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += n;
    }
}

void loginSucceeded(const QString &address, const QString &user, int role)
{
    write(QStringLiteral("login"), {{QStringLiteral("user"), user},
                                    {QStringLiteral("role"), QString::number(role)},
                                    {QStringLiteral("address"), address}});
}

void loginFailed(const QString &address, const QString &user, const QString &reason)
{
    write(QStringLiteral("login-failed"),
          {{QStringLiteral("user"), user},
           {QStringLiteral("address"), address},
           {QStringLiteral("reason"), reason}},
          true);
}

void sessionEnded(const QString &address, const QString &user, int role)
{
    write(QStringLiteral("logout"), {{QStringLiteral("user"), orNone(user)},
                                     {QStringLiteral("role"), QString::number(role)},
                                     {QStringLiteral("address"), address}});
}

void examEntered(const QString &address, const QString &user, const QString &exam)
{
    write(QStringLiteral("exam-entry"), {{QStringLiteral("user"), user},
                                         {QStringLiteral("exam"), exam},
                                         {QStringLiteral("address"), address}});
}

void entryCleared(const QString &address, const QString &by, const QString &user, const QString &exam)
{
    write(QStringLiteral("entry-cleared"), {{QStringLiteral("user"), user},
                                            {QStringLiteral("exam"), exam},
                                            {QStringLiteral("by"), orNone(by)},
                                            {QStringLiteral("address"), address}});
}

// Takes no parameter for who acted: logCommittedChanges() calls this for a session with a user,
// the candidate's own, so the proctor is a fixed value.
void reEntered(const QString &address, const QString &user, const QString &exam, const QString &minutes)
{
    write(QStringLiteral("re-entry"), {{QStringLiteral("user"), user},
                                       {QStringLiteral("exam"), exam},
                                       {QStringLiteral("minutes"), minutes},
                                       {QStringLiteral("by"), QStringLiteral("proctor")},
                                       {QStringLiteral("address"), address}});
}

// logCommittedChanges() comes here when the session has no user, so by is "proctor" or, without
// that grant, empty and printed as a dash.
void extensionGranted(const QString &address, const QString &by, const QString &user, const QString &exam,
                      const QString &minutes)
{
    write(QStringLiteral("extension"), {{QStringLiteral("user"), user},
                                        {QStringLiteral("exam"), exam},
                                        {QStringLiteral("minutes"), minutes},
                                        {QStringLiteral("by"), orNone(by)},
                                        {QStringLiteral("address"), address}});
}

// The caller sums the rows per user and exam, counting deletions as 0: two inserts and a delete
// give rows=2, deletions alone rows=0.
void handInCommitted(const QString &address, const QString &user, const QString &exam, const QString &table,
                     int rows)
{
    write(QStringLiteral("hand-in"), {{QStringLiteral("user"), user},
                                      {QStringLiteral("exam"), exam},
                                      {QStringLiteral("table"), table},
                                      {QStringLiteral("rows"), QString::number(rows)},
                                      {QStringLiteral("address"), address}});
}

void refused(const QString &address, const QString &user, int role, const QString &statement,
             const QString &reason)
{
    write(QStringLiteral("refused"),
          {{QStringLiteral("user"), orNone(user)},
           {QStringLiteral("role"), QString::number(role)},
           {QStringLiteral("address"), address},
           {QStringLiteral("statement"), statement},
           {QStringLiteral("reason"), reason}},
          true);
}

} // namespace xumexam::EventLog
