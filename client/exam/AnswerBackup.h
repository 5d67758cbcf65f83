#pragma once

#include "UseCaseContext.h"

#include <QDateTime>
#include <QString>

namespace xumexam {
class ClientDataSet;
}

// The server's copy of a candidate's answers while the exam runs: a row for every choice, every
// filled blank and every essay question left, only ever appended. Choices wait in the change log
// until a tenth or the last item is answered, or until the oldest has waited the longest the
// settings allow; blanks and essays go at once. A send that fails leaves its rows waiting for
// the next one. Sends are bounded by a short time-out, and after a failure the sends pause for a
// while, so a server that is down never freezes the candidate's screen.
class AnswerBackup
{
public:
    explicit AnswerBackup(UseCaseContext context) : m_context(context) {}

    // The backup rows of the parts the paper has, for this exam and candidate.
    bool open(bool choice, bool fill, bool essay, QString *failure);

    // Each does nothing for a user who is not a candidate.
    // The item at position (from 0) of a paper of itemCount items was answered.
    void choice(int position, int itemCount, int itemId, const QString &answer);
    // Blank and question from 1.
    void fill(int blank, const QString &answer);
    void essay(int question, const QString &answer);
    // Every second: choices that waited long enough go now.
    void tick();
    // The hand-in: whatever still waits. True when the server has taken all of it.
    bool sendPending();

    int waitingChoices() const;

private:
    void append(xumexam::ClientDataSet &rows, int id, const QString &answer);
    bool send(xumexam::ClientDataSet &rows);

    UseCaseContext m_context;
    QDateTime m_oldestWaiting;
    QDateTime m_pausedUntil;
};
