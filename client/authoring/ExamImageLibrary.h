#pragma once

#include "Outcome.h"
#include "PictureFetch.h"
#include "UseCaseContext.h"

#include <functional>
#include <QImage>

// The teacher's picture library (TFExamImage) over CDSExamImage: the first five of the teacher's
// pictures, narrowed to one exam, the current picture fetched, rows deleted, and the picture
// viewer opened on a row; on leaving the pending edits are applied.
class ExamImageLibrary
{
public:
    using Confirm = std::function<bool(const QString &question)>;
    enum Step
    {
        Done,
        Refused,
        Nothing,
    };
    using Result = Outcome<Step>;

    explicit ExamImageLibrary(UseCaseContext context) : m_context(context), m_fetch(context) {}

    // "我的試題用圖庫頁面  教師職號: ...   姓名: ..." and, with an open row, its position.
    QString caption(bool withPosition) const;
    // "開啟我的圖形庫".
    Result openMine();
    // "查詢": the teacher's pictures narrowed to the exam typed; nothing for an empty box.
    Result narrow(const QString &examid);
    // "顯示圖片": the current row's picture from the server.
    QImage currentPicture();
    // The navigator's delete, after "確定刪除該筆資料?!", applied at once.
    Result deleteCurrent(const Confirm &confirm);
    // The navigator's apply.
    Result applyEdits();
    // A double-click on the picture: the session made ready for the viewer; false when the
    // viewer is open from here already or there is no row.
    bool prepareViewer();
    // "離  開".
    QString leave();

private:
    UseCaseContext m_context;
    PictureFetch m_fetch;
};
