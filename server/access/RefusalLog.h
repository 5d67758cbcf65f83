#pragma once

#include <QString>

namespace xumexam {

struct Session;

// One line on the server's error output, stamped with the time: every refusal, failed guess and
// database failure the server notes is written here, and only here.
void writeEventLine(const QString &text);

// One line on the server's error output per refused call: when, from which address, whose
// session, which statement and why. Parameter values are never written, so neither is a password.
class RefusalLog
{
public:
    void write(const QString &address, const Session &session, const QString &statement,
               const QString &reason);
};

} // namespace xumexam
