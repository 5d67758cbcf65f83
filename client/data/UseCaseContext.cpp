#include "UseCaseContext.h"

#include "ClientModuleUnit1.h"
#include "settings/Settings.h"
#include "workstation/Workstation.h"

// The context holds references, so the module must outlive it.
UseCaseContext UseCaseContext::current()
{
    return UseCaseContext{*CM1, xumexam::Settings::current(), xumexam::Workstation::current()};
}
