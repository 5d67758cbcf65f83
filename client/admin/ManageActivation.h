#pragma once

#include "ManageRoles.h"
#include "Outcome.h"
#include "UseCaseContext.h"

// The exams of the user's role, as the settings form lists them when it comes up and on
// "近期考試資料".
class ManageActivation
{
public:
    static constexpr int kAttempts = 3;

    enum Step
    {
        Listed,
        Failed, // every attempt failed; message says why
    };
    struct Result : Outcome<Step>
    {
        ManageRoles::Permissions permissions;
        bool bankCodes = false;
    };

    explicit ManageActivation(UseCaseContext context) : m_context(context) {}

    // Clears the picture arrays and lists; a failing query is tried again, up to kAttempts times.
    Result activate();

private:
    UseCaseContext m_context;
};
