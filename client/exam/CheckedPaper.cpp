/*
 * Writes the marked paper of a finished exam as an HTML page, with its pictures beside it. write()
 * creates the folder for this exam and candidate, copies in the pictures named by pictureIds(),
 * then saves the text built by lines(). Scores come in ready-made and are only displayed. The page
 * refers to pictures relative to itself, so page and pictures have to stay in one folder.
 */
#include "CheckedPaper.h"

#include "ClientModuleUnit1.h"
#include "DateTimeText.h"
#include "settings/Settings.h"
#include "text/TextFile.h"
#include "text/TextLines.h"
#include "text/Trim.h"

#include <QDir>
#include <QFile>

using namespace xumexam;

namespace {

// Texts from the paper, the candidate and the session go through here, so that a character such as
// < in a question shows as text and does not break the page.
QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

QString pictureCell(const QString &id)
{
    // The name has to match the one write() gives the copied file; the fixed size keeps table
    // cells alike whatever the picture measures.
    return QStringLiteral("<img src=\"./") + id + QStringLiteral(".bmp\" width=\"300\" height=\"250\">");
}

} // namespace

QString CheckedPaper::paperFolder() const
{
    // Exam number and candidate id are both part of the path, so papers of different exams or
    // candidates do not overwrite each other.
    const TCM1 &module = m_context.module;
    return m_context.settings.workingFolder().nestedPath(
        {QStringLiteral("xumexamfile"), QString::number(module.Examid), module.UserID});
}

// Lays the pictures out two to a table row. The caller writes the table tags around it; without
// pictures no row is added.
void CheckedPaper::addPictures(QStringList &lines, const std::array<int, 51> &pictures)
{
    int count = 0;
    // Slot 0 is not used, and a slot holding 0 has no picture. Only pictures found are counted, so
    // gaps between slots leave no gaps in the table.
    for (int i = 1; i < int(pictures.size()); ++i) {
        if (pictures[i] == 0)
            continue;
        const QString id = QString::number(pictures[i]);
        // An even count means that a new row begins. With three pictures, the first and third open
        // a row and the second closes one.
        if (count % 2 == 0)
            lines << QStringLiteral("<tr>");
        lines << QStringLiteral("<td>") << pictureCell(id) << QStringLiteral("<br><br>")
              << QStringLiteral("圖：") + id + QStringLiteral("<br><br>") << QStringLiteral("</td>");
        if (++count % 2 == 0)
            lines << QStringLiteral("</tr>");
    }
    // Fills up a half-used row: after three pictures the second row gets an empty cell and its
    // closing tag.
    if (count % 2 == 1)
        lines << QStringLiteral("<td>&nbsp;</td></tr>");
}

// Builds the page from top to bottom: heading, the parts the paper has, the score summary and the
// times. It changes nothing outside its own list.
QStringList CheckedPaper::lines(const HandInPaper &paper, const HandInScoring::ChoiceScore &choice,
                                const HandInScoring::FillScore &fill, const Times &times) const
{
    const TCM1 &module = m_context.module;
    QStringList lines{QStringLiteral("<!DOCTYPE html>"),
                      QStringLiteral("<html lang=\"en\">"),
                      QStringLiteral("<head>"),
                      QStringLiteral("<meta charset=\"UTF-8\">"),
                      QStringLiteral("<title>澄嵐大學電腦測驗考畢電子核對試卷</title>"),
                      QStringLiteral("</head>"),
                      QStringLiteral("<body>"),
                      QStringLiteral("<b>澄嵐大學電腦測驗試卷　試卷編號：") + QString::number(module.Examid) +
                          QStringLiteral("　版本：") + html(module.TestVersion) + QStringLiteral("</b><br>"),
                      QStringLiteral("學年度：") + QString::number(module.ExamYear) + QStringLiteral(" - ") +
                          QString::number(module.ExamSemester) + QStringLiteral("　"),
                      QStringLiteral("考生系所：") + html(module.Userdept) + QStringLiteral("　科目：") +
                          html(module.ExamCourse) + QStringLiteral("<br>"),
                      QStringLiteral("學號：") + html(module.UserID) + QStringLiteral("　") +
                          QStringLiteral("姓名：") + html(module.UserName) + QStringLiteral("<br>")};
    if (paper.hasChoice) {
        lines << QStringLiteral("<br><b>選擇題：</b><br>")
              << QStringLiteral("<table width=\"800\" border=\"1\">")
              << QStringLiteral(
                     "<tr><td width=\"10%\">題號</td><td width=\"40%\">題目</td><td>圖片</td><td "
                     "width=\"10%\">回答</td><td width=\"10%\">正解</td><td width=\"10%\">核對</td></tr>");
        const QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                  QStringLiteral("D")};
        for (int i = 0; i < paper.items.size(); ++i) {
            const HandInPaper::Item &item = paper.items.at(i);
            lines << QStringLiteral("<tr>")
                  << QStringLiteral("<td align=\"center\">") + QString::number(i + 1) +
                         QStringLiteral("</td>");
            // The table has six columns; without a picture the question spans two of them, so
            // answer, key and result stay under their headings.
            lines << (item.picture < 1 ? QStringLiteral("<td colspan=\"2\">") : QStringLiteral("<td>"));
            lines << html(item.question) + QStringLiteral("<br>");
            lines << QStringLiteral("( 編號：") + QString::number(item.id) + QStringLiteral(" 配分：") +
                         HandInScoring::shortest(item.points) + QStringLiteral(" )<br>");
            // Four choices are always listed; one missing from the item shows as a letter with no
            // text.
            for (int c = 0; c < letters.size(); ++c)
                lines << QStringLiteral("(") + letters.at(c) + QStringLiteral("). ") +
                             html(item.choices.value(c)) +
                             (c == 3 ? QStringLiteral("<br><br>") : QStringLiteral("<br>"));
            lines << QStringLiteral("</td>");
            if (item.picture >= 1)
                lines << QStringLiteral("<td>") << pictureCell(QString::number(item.picture))
                      << QStringLiteral("<br>") << QStringLiteral("</td>");
            // Anything but "O" counts as wrong, including a result missing from the list, so an
            // item without a result gets the red X.
            const bool right = choice.results.value(i) == QLatin1String("O");
            lines << QStringLiteral("<td>") + html(paper.answers.value(i)) + QStringLiteral("</td>")
                  << QStringLiteral("<td>") + html(item.key) + QStringLiteral("</td>")
                  << QStringLiteral("<td>") +
                         (right ? QStringLiteral("O") : QStringLiteral("<font color=\"red\">X</font>")) +
                         QStringLiteral("</td>")
                  << QStringLiteral("</tr>");
        }
        lines << QStringLiteral("</table>") << QString();
    }
    // A copy, because the score is read-only and the summary may have to show another number.
    int fillWrong = fill.wrongCount;
    if (paper.hasFill) {
        lines << QStringLiteral("<br><b>填充題：</b><br>");
        if (!paper.fillOpened) {
            lines << QStringLiteral("考生未開啟填充試卷作答!");
            // The summary then shows 99 wrong answers, while the right count and the points still
            // come from the score.
            fillWrong = 99;
        } else {
            // HTML would run line breaks and repeated spaces together; white-space:pre keeps the
            // passage as it was laid out.
            lines << QStringLiteral("<span style=\"white-space:pre;\">") + html(paper.passage) +
                         QStringLiteral("</span><br><br>")
                  << QStringLiteral("<table width=\"800\" border=\"0\">");
            addPictures(lines, module.FillPicArray);
            lines << QStringLiteral("</table>") << QStringLiteral("<table width=\"800\" border=\"0\">");
            // The keys set the number of rows. The other lists are read with value(), so a shorter
            // one gives an empty text or an (X) and not an access out of range.
            for (int k = 0; k < paper.fillKeys.size(); ++k) {
                lines << QStringLiteral("<tr>")
                      << QStringLiteral("<td>") + html(fill.storedLines.value(k)) + QStringLiteral("</td>")
                      << QStringLiteral("<td>答案：") + html(Trim(paper.fillKeys.at(k))) +
                             QStringLiteral("</td>")
                      << QStringLiteral("<td width=\"100\">")
                      << (fill.right.value(k) ? QStringLiteral("核對： (O)") : QStringLiteral("核對： (X)"))
                      << QStringLiteral("</td>")
                      << QStringLiteral("<td width=\"100\">配分：") +
                             HandInScoring::shortest(paper.fillPoints.value(k)) + QStringLiteral("</td>")
                      << QStringLiteral("</tr>");
            }
            lines << QStringLiteral("</table>") << QStringLiteral("<br>");
        }
    }
    if (paper.hasEssay) {
        lines << QStringLiteral("<br><b>問答題：</b><br>");
        if (!paper.essayOpened) {
            lines << QStringLiteral("考生未開啟問答試卷作答!");
        } else {
            // The essay part shows the candidate's text without key or result, and it has no line
            // in the summary below.
            lines << QStringLiteral("<span style=\"white-space:pre;\">") + html(paper.essayOverview) +
                         QStringLiteral("</span><br><br>")
                  << QStringLiteral("<table width=\"800\" border=\"0\">");
            addPictures(lines, module.AnsPicArray);
            lines << QStringLiteral("</table>");
        }
    }
    lines << QStringLiteral("<br><br>");
    if (paper.hasChoice)
        lines << QStringLiteral("選擇題答對題數：") + QString::number(choice.right) +
                     QStringLiteral("，答錯題數：") + QString::number(choice.wrong) +
                     QStringLiteral("，得分：") + HandInScoring::shortest(choice.total) +
                     QStringLiteral("<br>");
    if (paper.hasFill)
        lines << QStringLiteral("填充題答對題數：") + QString::number(fill.rightCount) +
                     QStringLiteral("，答錯題數：") + QString::number(fillWrong) +
                     QStringLiteral("，得分：") + HandInScoring::shortest(fill.total) +
                     QStringLiteral("<br>");
    lines << QStringLiteral("<br><br>列印時間：") + dateTimeText(times.printed) +
                 QStringLiteral("  考試時間：") + html(times.examLength) + QStringLiteral("分  使用時間：") +
                 html(times.elapsed)
          << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

// Lists the pictures to copy: those of the choice items, then those in the two picture arrays of
// the module. A picture used twice is listed twice, which only repeats its copying.
QStringList CheckedPaper::pictureIds(const HandInPaper &paper) const
{
    QStringList ids;
    if (paper.hasChoice) {
        for (const HandInPaper::Item &item : paper.items) {
            if (item.picture >= 1)
                ids << QString::number(item.picture);
        }
    }
    // Both arrays are read from slot 1 and skip 0, the same way as in addPictures().
    for (const auto *pictures : {&m_context.module.FillPicArray, &m_context.module.AnsPicArray}) {
        for (int i = 1; i < int(pictures->size()); ++i) {
            if ((*pictures)[i] != 0)
                ids << QString::number((*pictures)[i]);
        }
    }
    return ids;
}

// Returns false when the folder cannot be made or the page cannot be written; a failed picture
// copy does not change the result.
bool CheckedPaper::write(const HandInPaper &paper, const HandInScoring::ChoiceScore &choice,
                         const HandInScoring::FillScore &fill, const Times &times, QString *path) const
{
    const QString folder = paperFolder();
    // mkpath() also succeeds when the folder exists, so a paper can be written again. On failure
    // *path is left as it was.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QDir paperDir(folder);
    const WorkingFolder working = m_context.settings.workingFolder();
    // A picture that is missing leaves its place empty on the page.
    for (const QString &id : pictureIds(paper)) {
        const QString name = id + QStringLiteral(".bmp");
        // QFile::copy() does not overwrite, so without this an older picture of the same name
        // would stay.
        QFile::remove(paperDir.filePath(name));
        QFile::copy(working.filePath(name), paperDir.filePath(name));
    }
    // The path is handed back before the page is written, so it is set even when writing fails;
    // the return value tells whether the page is there.
    const QString page = paperDir.filePath(m_context.module.UserID + QStringLiteral("Exam.html"));
    if (path)
        *path = page;
    // The encoding has to agree with the charset declared in the page's head.
    return TextFile::writeUtf8(page, TextLines::join(lines(paper, choice, fill, times), LineEnding::CrLf));
}
