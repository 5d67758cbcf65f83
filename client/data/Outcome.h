#pragma once

#include <QString>

// What a use case tells the form that asked: which way it went, and the text the form shows
// (none when empty).
template <typename Step> struct Outcome
{
    Step step{};
    QString message;
};
