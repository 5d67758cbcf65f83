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

private:
    // Commands that set the hashed secrets of the settings file; -1 when none was given.
    static int runSettingsCommand(const QStringList &arguments);
};

} // namespace xumexam
