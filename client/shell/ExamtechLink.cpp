/*
 * Reads the menu's link from a two-line text file, renders it as HTML and decides whether its
 * target may be opened.
 */
#include "ExamtechLink.h"

#include "files/WorkingFolder.h"
#include "text/TextFile.h"
#include "text/TextLines.h"
#include "text/Trim.h"

#include <QFileInfo>
#include <QUrl>

ExamtechLink ExamtechLink::load(const xumexam::WorkingFolder &folder, const xumexam::CodePage &codePage)
{
    ExamtechLink link;
    const QString path = folder.filePath(QStringLiteral("Examtech.txt"));
    QString content;
    if (!QFileInfo::exists(path) || !xumexam::TextFile::read(path, codePage, &content))
        return link;
    const QStringList lines = xumexam::TextLines::split(content);
    if (lines.size() < 2)
        return link;
    link.m_text = lines.at(0);
    link.m_target = xumexam::Trim(lines.at(1));
    return link;
}

QString ExamtechLink::anchorHtml() const
{
    if (isEmpty())
        return {};
    // The two-argument arg() fills both places in one pass, so a "%2" inside the target stays
    // literal.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(m_target.toHtmlEscaped(), m_text.toHtmlEscaped());
}

bool ExamtechLink::mayOpen() const
{
    const QUrl url(m_target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}
