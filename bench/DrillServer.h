#pragma once

#include <csignal>
#include <cstdio>
#include <memory>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace xumexam::bench {

// The drills' servers and candidate processes.

// A server of the drills, started again on the same address and port after it was killed.
class DrillServer
{
public:
    // settings: the options of the server's keys and secrets, and what else the drill sets.
    DrillServer(QString binary, QString database, QStringList settings, QString address = "127.0.0.1",
                int port = 0)
        : m_binary(std::move(binary)), m_database(std::move(database)), m_settings(std::move(settings)),
          m_address(std::move(address)), m_port(port)
    {}
    ~DrillServer() { kill(); }

    // Its log goes to this file (appended) instead of the drill's own error output.
    void setLogFile(const QString &path) { m_logFile = path; }

    bool start()
    {
        m_process = std::make_unique<QProcess>();
        if (m_logFile.isEmpty())
            m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        else
            m_process->setStandardErrorFile(m_logFile, QIODevice::Append);
        m_process->start(m_binary, QStringList{"--listen", m_address, "--port", QString::number(m_port),
                                               "--workers", "64", "--database", m_database} +
                                       m_settings);
        QString output;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000 && m_process->waitForReadyRead(20000)) {
            output += QString::fromUtf8(m_process->readAll());
            const auto match = QRegularExpression("listening on [^:]+:(\\d+)").match(output);
            if (match.hasMatch()) {
                m_port = match.captured(1).toInt();
                return true;
            }
        }
        std::fprintf(stderr, "the server did not start: %s\n", qPrintable(output));
        return false;
    }
    void kill()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process->processId()), SIGKILL);
            m_process->waitForFinished(10000);
        }
    }
    int port() const { return m_port; }
    QString address() const { return m_address; }

private:
    QString m_binary;
    QString m_database;
    QStringList m_settings;
    QString m_address;
    int m_port = 0;
    QString m_logFile;
    std::unique_ptr<QProcess> m_process;
};

// A candidate process of this program, given its secrets on its standard input, a line each; its
// error output goes to errorFile when one is named, else to the drill's own.
inline std::unique_ptr<QProcess> candidateProcess(const QStringList &arguments, const QStringList &secrets,
                                                  const QString &errorFile = {})
{
    auto process = std::make_unique<QProcess>();
    if (errorFile.isEmpty())
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        process->setStandardErrorFile(errorFile);
    process->start(QCoreApplication::applicationFilePath(), arguments);
    process->waitForStarted();
    for (const QString &secret : secrets)
        process->write((secret + "\n").toUtf8());
    return process;
}

inline QString readLine(QProcess &process, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!process.canReadLine()) {
        if (waited.elapsed() > timeoutMs || !process.waitForReadyRead(int(timeoutMs - waited.elapsed())))
            return {};
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

} // namespace xumexam::bench
