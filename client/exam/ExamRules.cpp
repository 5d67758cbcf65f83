/*
 * Finds the rules text in the working folder, decodes it and cuts it into lines; a missing file
 * and a failed read give the same empty list.
 */
#include "ExamRules.h"

#include "files/WorkingFolder.h"
#include "text/TextFile.h"
#include "text/TextLines.h"

#include <QFileInfo>

namespace ExamRules {

QStringList load(const xumexam::WorkingFolder &folder, const xumexam::CodePage &codePage)
{
    const QString path = folder.filePath(QStringLiteral("Examrule.txt"));
    QString content;
    if (!QFileInfo::exists(path) || !xumexam::TextFile::read(path, codePage, &content))
        return {};
    return xumexam::TextLines::split(content);
}

} // namespace ExamRules
