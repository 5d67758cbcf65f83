#pragma once

#include <QString>
#include <QStringList>

namespace xumexam {

// The folder where the client writes its files. Names come from users and data (user ids, exam
// ids, course names), so a path is only built from names that cannot lead out of the folder.
class WorkingFolder
{
public:
    // An empty folder stands for the process's current directory.
    explicit WorkingFolder(const QString &folder = {});

    QString path() const { return m_path; }
    // The path of a file or folder directly inside; empty when the name is refused.
    QString filePath(const QString &name) const;
    // The path of nested names ("xumexamfile", exam id, user id); empty when one is refused.
    QString nestedPath(const QStringList &names) const;

    // Not empty, not "." or "..", no separator of either system, no NUL.
    static bool isSafeName(const QString &name);

private:
    QString m_path;
};

} // namespace xumexam
