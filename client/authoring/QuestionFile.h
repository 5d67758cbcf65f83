#pragma once

#include "UseCaseContext.h"

#include <QString>

// "載入題目": a text file as the authoring forms load it, by its byte-order mark or else in the
// installation's code page, with every line that is empty after trimming removed.
namespace QuestionFile {

// False with the reason when the file cannot be read.
bool load(const UseCaseContext &context, const QString &path, QString *text, QString *failure);

} // namespace QuestionFile
