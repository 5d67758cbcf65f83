/*
 * Reads a text file, drops its blank lines and joins the rest with line feeds.
 */
#include "QuestionFile.h"

#include "settings/Settings.h"
#include "text/CodePage.h"
#include "text/TextFile.h"
#include "text/TextLines.h"
#include "text/Trim.h"

using namespace xumexam;

namespace QuestionFile {

bool load(const UseCaseContext &context, const QString &path, QString *text, QString *failure)
{
    QString whole;
    QString error;
    if (!TextFile::read(path, CodePage(context.settings.ansiCodePage()), &whole, &error)) {
        *failure = QStringLiteral("檔案無法讀取: %1").arg(error);
        return false;
    }
    QStringList kept;
    // Trimming serves just the test: a kept line retains its own leading and trailing spaces. On a
    // read failure text is left untouched.
    for (const QString &line : TextLines::split(whole)) {
        if (!Trim(line).isEmpty())
            kept << line;
    }
    *text = kept.join(QLatin1Char('\n'));
    return true;
}

} // namespace QuestionFile
