#pragma once

#include "UseCaseContext.h"

// "其它符號": the installation's symbol-table page, handed to the desktop only when it is an
// http or https address.
namespace SymbolPage {

bool open(UseCaseContext context);

} // namespace SymbolPage
