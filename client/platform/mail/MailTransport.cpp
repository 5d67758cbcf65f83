/*
 * Keeps the transport in use behind CurrentInstance: setCurrent has to run before current, and the
 * installed object must outlive its use.
 */
#include "mail/MailTransport.h"

#include "CurrentInstance.h"

namespace xumexam {

MailTransport::~MailTransport() = default;

MailTransport &MailTransport::current()
{
    return CurrentInstance<MailTransport>::required(
        "No mail transport installed: the program installs the SMTP one at start-up, tests their own.");
}

MailTransport *MailTransport::setCurrent(MailTransport *transport)
{
    return CurrentInstance<MailTransport>::install(transport);
}

} // namespace xumexam
