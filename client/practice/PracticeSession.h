#pragma once

#include "ExamPaper.h"
#include "PictureFetch.h"
#include "PracticeCheck.h"
#include "UseCaseContext.h"

#include <QDateTime>
#include <QImage>

// One practice on the rows of CM1.CDSNaExam: the answers and marks per item, the elapsed time,
// the answer file, the item pictures saved as "<UserID><id>.bmp", the one check, and the
// clean-up on leaving. Nothing is backed up and no click log is kept.
class PracticeSession
{
public:
    explicit PracticeSession(UseCaseContext context);

    // The answers, keys and marks of the rows (keys from "Answer"), the start time, the pictures
    // fetched; false when the bank rows are not open.
    bool begin();

    const ExamPaper &paper() const { return m_paper; }
    int itemCount() const { return int(m_paper.QAns.size()); }
    int answeredCount() const;
    int unansweredCount() const { return itemCount() - answeredCount(); }
    QDateTime startTime() const { return m_startTime; }

    // Each rewrites the answer file.
    void answer(int index, const QString &letter);
    // "取消作答": the answer and the mark of the item go.
    void cancelAnswer(int index);
    void setMark(int index, const QString &mark);
    bool writeAnswerFile();

    // The picture id of row index (from 0), 0 for none; its saved picture.
    int pictureId(int index) const;
    QImage picture(int pictureId) const;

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
    UseCaseContext m_context;
    PictureFetch m_pictures;
    ExamPaper m_paper;
    QVector<int> m_pictureIds;
    QDateTime m_startTime;
    bool m_checked = false;
};
