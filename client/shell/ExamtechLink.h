#pragma once

#include <QString>

namespace xumexam {
class CodePage;
class WorkingFolder;
} // namespace xumexam

// The menu's link from "Examtech.txt" in the working folder: the first line is the text, the
// second the target. Without the file, or without a second line, there is no link.
class ExamtechLink
{
public:
    static ExamtechLink load(const xumexam::WorkingFolder &folder, const xumexam::CodePage &codePage);

    QString text() const { return m_text; }
    QString target() const { return m_target; }
    bool isEmpty() const { return m_target.isEmpty(); }
    // An HTML anchor with the target as href and the text as content, both escaped; empty without a link.
    QString anchorHtml() const;
    // Only http and https addresses are handed to the shell: the file is not the program's own.
    bool mayOpen() const;

private:
    QString m_text;
    QString m_target;
};
