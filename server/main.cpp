#include "ServerApp.h"

#include <clocale>
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    // Without TZ the C library looks at /etc/localtime again on every local date-time, inside
    // the lock all threads share for it; named once, the zone is read once. The same zone, but
    // a change of the system's zone is seen at the next start.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    // The database drivers' messages are recognised by their English text.
    std::setlocale(LC_MESSAGES, "C");
    QCoreApplication::setApplicationName(QStringLiteral("xumexam-server"));
    return xumexam::ServerApp::run(QCoreApplication::arguments());
}
