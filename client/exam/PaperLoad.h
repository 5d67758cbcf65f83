#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

// The exam panel's "確  定" and the paper load after it: the session takes the panel's entries and
// the exam's row, the paper version is drawn from the tick count, and after a wait of one or two
// seconds, which spreads the load of a room starting together, the items are opened in that
// version's order and the version is recorded. An attempt that already has a version (the
// candidate chose the paper before, or comes back after the login record was deleted) keeps it.
class PaperLoad
{
public:
    enum Step
    {
        NoPaper, // the panel shows no exam
        Drawn,   // the wait begins
        Loaded,  // the consent panel follows
        ServerError,
    };
    using Result = Outcome<Step>;

    // The exam panel's entries as they show.
    struct Entries
    {
        QString course;
        QString type;
        QString year;
        QString semester;
    };

    explicit PaperLoad(UseCaseContext context) : m_context(context) {}

    Result prepare(const Entries &entries, bool rehearsal);
    // Seconds to wait before loadPaper: 1 or 2.
    int SQLOrder() const { return m_SQLOrder; }
    int OrderSequence() const { return m_OrderSequence; }
    QString IndexStr() const { return m_IndexStr; }
    Result loadPaper();

private:
    UseCaseContext m_context;
    int m_SQLOrder = 1;
    int m_OrderSequence = 0;
    QString m_IndexStr;
};
