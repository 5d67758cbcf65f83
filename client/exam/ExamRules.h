#pragma once

#include <QStringList>

namespace xumexam {
class CodePage;
class WorkingFolder;
} // namespace xumexam

// The exam rules a candidate agrees to: the lines of "Examrule.txt" in the working folder, read
// by its byte-order mark, else in the system's code page. No lines when it cannot be read.
namespace ExamRules {

QStringList load(const xumexam::WorkingFolder &folder, const xumexam::CodePage &codePage);

} // namespace ExamRules
