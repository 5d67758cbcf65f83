#pragma once

#include <QString>
#include <QStringList>

// "試卷總分": the points of each part of a paper and their sum. A part whose authoring command is
// disabled counts 0; a part that is enabled but was never looked at stops the totals.
class PaperTotals
{
public:
    struct Part
    {
        double score = 0;
        bool enabled = false;
    };

    PaperTotals(Part choice, Part fill, Part essay) : m_choice(choice), m_fill(fill), m_essay(essay) {}

    // The message of the first part still to be looked at; empty when the totals can be made.
    QString unchecked() const;
    double choice() const { return m_choice.enabled ? m_choice.score : 0; }
    double fill() const { return m_fill.enabled ? m_fill.score : 0; }
    double essay() const { return m_essay.enabled ? m_essay.score : 0; }
    // "總分: ...", "選擇題: ...", "填充題: ...", "問答題: ...".
    QStringList lines() const;

private:
    Part m_choice, m_fill, m_essay;
};
