#pragma once

#include "mail/MailTransport.h"

#include <QDateTime>

// The mail that brings a user the password the reset drew, built anew for every reset so that
// it holds only that reset's lines.
class PasswordResetMail
{
public:
    static xumexam::MailMessage build(const QString &recipient, const QString &userName,
                                      const QString &newPassword, const QDateTime &sentAt);
};
