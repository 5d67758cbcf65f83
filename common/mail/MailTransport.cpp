#include "mail/MailTransport.h"

namespace xumexam {

MailTransport::~MailTransport() = default;

} // namespace xumexam
