#include "mail/MailTransport.h"

#include <QtGlobal>
#include <utility>

namespace xumexam {

namespace {

MailTransport *installedTransport = nullptr;

} // namespace

MailTransport::~MailTransport() = default;

MailTransport &MailTransport::current()
{
    if (!installedTransport)
        qFatal(
            "No mail transport installed: the program installs the SMTP one at start-up, tests their own.");
    return *installedTransport;
}

MailTransport *MailTransport::setCurrent(MailTransport *transport)
{
    return std::exchange(installedTransport, transport);
}

} // namespace xumexam
