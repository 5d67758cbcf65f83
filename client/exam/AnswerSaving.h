#pragma once

#include "AnswerBackup.h"
#include "ClickLog.h"
#include "ExamPaper.h"
#include "UseCaseContext.h"

#include <QString>
#include <QStringList>

// Every answer kept the moment it is given: the server's backup rows, the answer files in the
// working folder and their copies on the copy drives, and the click log. Nothing here tells the
// candidate about a failure: the answers stay in the paper and go with the next send or file.
class AnswerSaving
{
public:
    explicit AnswerSaving(UseCaseContext context) : m_context(context), m_backup(context), m_clicks(context)
    {}

    // The item at position (from 0) answered with letter: the paper's answer by item id, the backup
    // row, Choice.txt.
    void choose(ExamPaper &paper, int position, const QString &letter);

    // "填答" on blank (from 1): SFillAns, the answer list, the backup row and Fill.txt; the blank's
    // new answer-list line, and the message for an answer over 50 characters (stored all the same).
    struct FilledBlank
    {
        QString line;
        QString message;
    };
    FilledBlank fill(ExamPaper &paper, int blank, const QString &text);
    // Fill.txt from the answer list as it stands.
    void writeFillFile(const QStringList &answerLines);
    // The essay question on screen was left.
    void leaveEssay(const ExamPaper &paper);

    // The timed files of leaving the fill-in and essay pages, named by the server's clock.
    void writeTimedFillFile(const QStringList &answerLines);
    void writeTimedQuizFile(const QString &overview);
    // Quiz.txt, every minute while the essay page is shown.
    void writeQuizFile(const QString &overview);

    // Leaving a multiple-choice item: its click-log row; and the next item starts now.
    void leaveItem(int itemId, const QString &key, const QString &answer);
    void restartItem();

    // Every second: choices that waited long enough go to the server.
    void tick();
    // The hand-in: what still waits goes (backup and click-log rows), then Choice_End.txt.
    void handIn(const ExamPaper &paper);

private:
    QByteArray fileBytes(const QStringList &lines) const;
    void writeLocal(const QString &name, const QStringList &lines);
    void writeWithCopies(const QString &name, const QStringList &lines);
    // The server's time of day for a timed name; the workstation's when the server cannot say.
    QTime serverTimeOfDay();

    UseCaseContext m_context;
    AnswerBackup m_backup;
    ClickLog m_clicks;
};
