#pragma once

#include <QStringList>
#include <QTextStream>

namespace xumexam {

// Where the server's commands report: what they did to standard output, what went wrong to
// standard error after the program's name.
class CommandOutput
{
public:
    CommandOutput(QTextStream &out, QTextStream &err);

    void line(const QString &text);
    // Prints the messages and gives the exit status of a failed command.
    int fail(const QStringList &messages);
    int fail(const QString &message) { return fail(QStringList{message}); }

private:
    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace xumexam
