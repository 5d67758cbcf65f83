/*
 * Writes reports to one stream and failures to the other, flushing after each call so that the
 * text shows at once.
 */
#include "CommandOutput.h"

namespace xumexam {

CommandOutput::CommandOutput(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

void CommandOutput::line(const QString &text)
{
    m_out << text << Qt::endl;
}

int CommandOutput::fail(const QStringList &messages)
{
    for (const QString &message : messages)
        m_err << "xumexam-server: " << message << '\n';
    m_err.flush();
    return 1;
}

} // namespace xumexam
