#include "ServerApp.h"

#include <clocale>
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The database drivers' messages are recognised by their English text.
    std::setlocale(LC_MESSAGES, "C");
    QCoreApplication::setApplicationName(QStringLiteral("xumexam-server"));
    return xumexam::ServerApp::run(QCoreApplication::arguments());
}
