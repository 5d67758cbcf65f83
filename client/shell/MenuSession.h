#pragma once

#include "ExamtechLink.h"
#include "MenuRoles.h"
#include "Outcome.h"
#include "UseCaseContext.h"

// What the main menu does for the logged-in user: the version check and the track row before
// each choice, the identity change of administrators, and the logout that records itself and
// removes the user's temporary documents.
class MenuSession
{
public:
    enum Step
    {
        Chosen,      // recorded: the chosen function runs
        Outdated,    // the server expects another client: the program ends
        ServerError, // the server could not be asked or could not store the track row
        Incomplete,  // an identity change without a role
        NotARole,    // an identity change to a role that is no number
        Changed,     // the session is the other user's now
    };
    using Result = Outcome<Step>;

    explicit MenuSession(UseCaseContext context) : m_context(context) {}

    // Each time the menu comes to the front: the display mode it works in, and its link.
    ExamtechLink activate();
    QString caption() const;
    // Checks the client's version, then records the entry chosen.
    Result choose(const QString &entry);
    // The answers to the two questions, trimmed here.
    Result changeIdentity(const QString &userId, const QString &role);
    // The display as it was at start-up.
    void restoreDisplay();
    // The closing steps: display, the logout track row, the temporary documents here and on
    // every marked drive.
    void logOut();

private:
    UseCaseContext m_context;
};
