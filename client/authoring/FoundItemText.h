#pragma once

#include "BankSearch.h"

#include <QStringList>

namespace xumexam {
class ClientDataSet;
}

// A found item as the search panel lists it, for the source it came from: the id line, the
// picture line, question and choices, answer and correct rate, the star line of a picture not
// shown, and an empty line.
namespace FoundItemText {

QStringList lines(const xumexam::ClientDataSet &row, BankSearch::Source source);

} // namespace FoundItemText
