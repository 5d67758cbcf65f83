#pragma once

#include "HandInPaper.h"
#include "HandInScoring.h"
#include "UseCaseContext.h"

#include <array>
#include <QDateTime>
#include <QStringList>

// The checked paper: an HTML page the candidate's paper folder keeps after the hand-in, with
// every item, the candidate's answer, the key and the verdict, the fill-in and essay answers and
// the totals. Every text from the paper or the candidate is escaped, so an answer such as
// "</table>" is shown as written; the essay part is there whenever the paper has essays.
class CheckedPaper
{
public:
    explicit CheckedPaper(UseCaseContext context) : m_context(context) {}

    struct Times
    {
        QDateTime printed;
        QString examLength; // the exam length shown, in minutes
        QString elapsed;    // the elapsed time shown
    };

    QStringList lines(const HandInPaper &paper, const HandInScoring::ChoiceScore &choice,
                      const HandInScoring::FillScore &fill, const Times &times) const;
    // "<UserID>Exam.html" in the paper folder, the pictures it shows copied beside it. False when
    // the page cannot be written.
    bool write(const HandInPaper &paper, const HandInScoring::ChoiceScore &choice,
               const HandInScoring::FillScore &fill, const Times &times, QString *path = nullptr) const;

    // The working folder's "xumexamfile/<Examid>/<UserID>".
    QString paperFolder() const;

private:
    static void addPictures(QStringList &lines, const std::array<int, 51> &pictures);
    QStringList pictureIds(const HandInPaper &paper) const;

    UseCaseContext m_context;
};
