#pragma once

#include "ExamPaper.h"
#include "PaperCursor.h"
#include "PictureFetch.h"
#include "PracticeCheck.h"
#include "UseCaseContext.h"

#include <QDateTime>
#include <QImage>

// One practice on the rows of CM1.CDSNaExam: the answers and marks by item id, the elapsed time,
// the answer file, the item pictures saved as "<UserID><id>.bmp", the one check, and the
// clean-up on leaving. Nothing is backed up and no click log is kept.
class PracticeSession
{
public:
    explicit PracticeSession(UseCaseContext context);
    PracticeSession(const PracticeSession &) = delete;
    PracticeSession &operator=(const PracticeSession &) = delete;

    // The items of the rows with their keys (from "Answer"), empty answers and marks, the first
    // item on screen, the start time, the pictures fetched; false when the bank rows are not open.
    bool begin();

    const ExamPaper &paper() const { return m_paper; }
    int itemCount() const { return m_cursor.itemCount(); }
    int answeredCount() const { return m_cursor.answeredCount(); }
    int unansweredCount() const { return m_cursor.unansweredCount(); }
    QDateTime startTime() const { return m_startTime; }

    // The item on screen, from 0; -1 without items.
    int current() const { return m_cursor.current(); }
    const PaperItem *currentItem() const { return m_cursor.currentItem(); }
    bool goTo(int index) { return m_cursor.goTo(index); }
    // The item chosen in the selector: on screen, and the answer file rewritten either way.
    bool chooseItem(int index);

    // The answer of the item on screen; each rewrites the answer file.
    void answer(const QString &letter);
    // "取消作答": the answer and the mark of the item go.
    void cancelAnswer();
    void mark(const QString &mark);
    // The item on screen is left (a navigation button, the check): the selector's letter stays
    // with it.
    void keepSelected(const QString &letter);

    // The saved picture of the item on screen; none without one.
    QImage picture() const;

    // The clock, once a second; true on the tick at which the practice's length is reached.
    bool tick();
    quint16 myMin = 0;
    quint16 mySec = 0;
    QString elapsedText() const;
    // Minutes and seconds taken to whole minutes, halves to even.
    int examTime() const;

    // Checks the practice once; later calls do nothing and say so (checked false, no texts).
    bool isChecked() const { return m_checked; }
    PracticeCheck::Result check();

    // Removes the item pictures and the papers the practice left.
    void leave();

private:
    bool writeAnswerFile();

    UseCaseContext m_context;
    PictureFetch m_pictures;
    ExamPaper m_paper;
    PaperCursor m_cursor{m_paper};
    QDateTime m_startTime;
    bool m_checked = false;
};
