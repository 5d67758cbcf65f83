/*
 * Edits the stored items of one exam through the shared data set CDSExamitem, where the exam is
 * whichever number the module's Examid holds when a method runs. open loads the rows, and the
 * other methods work on what is loaded; addNew loads them itself when needed. save changes the
 * current row, while sameScore and total walk all rows and put the cursor back.
 */
#include "StoredChoice.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "ItemEditing.h"
#include "SortKeys.h"
#include "statements/AuthoringStatements.h"
#include "text/NumberText.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

using namespace xumexam;

StoredChoice::StoredChoice(UseCaseContext context)
    : m_context(context), m_random(quint32(context.workstation.currentDateTime().toMSecsSinceEpoch()))
{}

bool StoredChoice::open(QString *failure)
{
    return DataSetSteps::openWith(*m_context.module.CDSExamitem, QLatin1String(statements::ExamitemOfExam),
                                  {m_context.module.Examid}, failure);
}

QString StoredChoice::caption() const
{
    const ClientDataSet &items = *m_context.module.CDSExamitem;
    return QStringLiteral("試卷編號: %1  科目: %2  格式: 選擇題 第 %3 / %4 筆")
        .arg(m_context.module.Examid)
        .arg(Trim(m_context.module.CDSXumexamid->text(QStringLiteral("coursename"))))
        .arg(items.recordNo())
        .arg(items.recordCount());
}

void StoredChoice::addNew()
{
    ClientDataSet &items = *m_context.module.CDSExamitem;
    QString failure;
    if (!items.isActive() && !open(&failure))
        return;
    items.append();
}

// The return value means something only when known comes back true: a query that fails also
// returns false, with the reason in failure.
bool StoredChoice::started(bool *known, QString *failure) const
{
    ClientDataSet &versions = *m_context.module.CDSExamOrderSequence;
    *known = DataSetSteps::openWith(versions, QLatin1String(statements::ExamOrderSequenceFirstOfExam),
                                    {m_context.module.Examid}, failure);
    // Emptiness has to be read before close, which drops the rows.
    const bool any = *known && !versions.isEmpty();
    versions.close();
    return any;
}

StoredChoice::Result StoredChoice::save(const ItemFields &fields)
{
    TCM1 &module = m_context.module;
    ClientDataSet &items = *module.CDSExamitem;
    Result result;
    result.step = Refused;
    if (!items.isActive()) {
        result.message = QStringLiteral("目前無試題可存檔!");
        return result;
    }
    // Candidates restore answers and the checking reads papers by these keys: an exam already
    // started keeps them.
    bool known = false;
    // Asked before the item is touched, so a failed query leaves the row as it was.
    const bool keepKeys = started(&known, &result.message);
    if (!known)
        return result;
    result.message = ItemEditing::write(items, fields, true);
    if (!result.message.isEmpty())
        return result;
    // The setValue calls below need the row in an editing state, so edit is called again after
    // write.
    items.edit();
    items.setValue(QStringLiteral("examid"), module.Examid);
    // Both author fields take the session's user, so whoever saves an item last is recorded on it.
    items.setValue(QStringLiteral("Creatorid"), module.UserID.toInt());
    items.setValue(QStringLiteral("Teacherid"), module.UserID.toInt());
    if (!keepKeys)
        SortKeys::draw(m_context.workstation.tickCount(), m_random).writeTo(items);
    items.setValue(QStringLiteral("CreateDate"), m_context.workstation.currentDateTime());
    if (!DataSetSteps::postAndApply(items, &result.message))
        return result;
    result.step = Done;
    result.message = QStringLiteral("資料已上傳更新!");
    if (keepKeys)
        result.notice = QStringLiteral("本試卷已有考生作答，題目排序保持不變!");
    return result;
}

StoredChoice::Result StoredChoice::sameScore(const QString &scoreText, const Confirm &confirm)
{
    Result result;
    result.step = Refused;
    if (Trim(scoreText).isEmpty()) {
        result.message = QStringLiteral("配分欄須有分數值!");
        return result;
    }
    bool isNumber = false;
    const double score = Trim(scoreText).toDouble(&isNumber);
    if (!isNumber) {
        result.message = QStringLiteral("配分須為數字!");
        return result;
    }
    if (!confirm(QStringLiteral("要將所有試題配發同樣分數嗎?")))
        return {{Declined, {}}, {}};
    ClientDataSet &items = *m_context.module.CDSExamitem;
    if (items.isActive() && !items.isEmpty()) {
        // The loop moves the shared cursor to the end, so the record number is kept and restored
        // for the form.
        const int keep = items.recordNo();
        for (items.first(); !items.eof(); items.next()) {
            items.edit();
            items.setValue(QStringLiteral("score"), score);
            items.post();
        }
        items.setRecordNo(keep);
        // Rows are posted in the loop and applied once here; a failure leaves the step at Refused.
        if (!DataSetSteps::apply(items, &result.message))
            return result;
    }
    result.step = Done;
    result.message = QStringLiteral("試題配分已修改完成!");
    return result;
}

// A closed data set gives a sum of 0; three items of 1.25 give 3.75. Although const, it moves the
// shared cursor and sets it back.
QString StoredChoice::total() const
{
    ClientDataSet &items = *m_context.module.CDSExamitem;
    double sum = 0;
    if (items.isActive()) {
        const int keep = items.recordNo();
        for (items.first(); !items.eof(); items.next())
            sum += items.number(QStringLiteral("score"));
        items.setRecordNo(keep);
    }
    return QStringLiteral("選擇題試卷總分為: ") + NumberText::twoDecimals(sum);
}
