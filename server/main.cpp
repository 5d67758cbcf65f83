#include "ServerApp.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("xumexam-server"));
    return xumexam::ServerApp::run(QCoreApplication::arguments());
}
