#pragma once

#include <QString>

namespace xumexam {

// Who a call comes from: the session its token names, or none.
struct Session
{
    QString token;       // as the client holds it; empty: no session
    QString userId;      // ExamUser.userid as stored, trimmed; empty for the login form's proctor
    int role = 0;        // usertype of a logged-in user; 0 before the login (reset, proctor)
    unsigned grants = 0; // StatementRegistry::Reset and Proctor

    bool isOpen() const { return !token.isEmpty(); }
    // The callers of the registry this session counts as; Anyone always.
    unsigned callers() const;
};

} // namespace xumexam
