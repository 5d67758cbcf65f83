#pragma once

#include <QStringList>

class QWidget;

namespace xumexam {

class RemoteConnection;
class Settings;

// The program's entry: one copy per workstation, the data module connected, the splash, the
// long-lived forms, the message loop.
class XUMEXAM
{
public:
    static int run(int argc, char *argv[]);

    // What the user reads when the server cannot be reached at start-up.
    static QString serverUnreachableMessage(const RemoteConnection &connection, const QString &label,
                                            const Settings &settings);
};

} // namespace xumexam
