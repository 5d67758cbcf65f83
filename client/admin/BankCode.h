#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

// "題庫碼": one new question-bank code for every listed exam, issued by the configured staff
// account only.
class BankCode
{
public:
    enum Step
    {
        Issued,
        Refused, // not the configured account, or nothing listed
        Failed,  // "題庫碼產生有誤"
    };
    struct Result : Outcome<Step>
    {
        int code = 0;
    };

    explicit BankCode(UseCaseContext context) : m_context(context) {}

    Result issue();

    // From 100000 to 999998, from the secure random source.
    static int draw();

private:
    UseCaseContext m_context;
};
