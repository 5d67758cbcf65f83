#pragma once

#include <QString>
#include <QStringList>

// The documents a session may leave on the workstation, each named with the user's id in front,
// and their removal at logout.
class TemporaryDocuments
{
public:
    // In the working folder.
    static QStringList workingFolderNames(const QString &userId, int examid);
    // At the root of each drive marked for answer copies.
    static QStringList driveNames(const QString &userId, int examid);
    // Removes the files of folder whose names are among names, case ignored as the drives of the
    // system ignore it. A name that could lead out of the folder is never used; failures are ignored.
    static void removeFrom(const QString &folder, const QStringList &names);
};
