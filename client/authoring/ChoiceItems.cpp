/*
 * Edits the choice questions of one paper, which are either staged in CDSTempExam or stored in
 * CDSExamitem. Whether CDSTempExam is active decides the mode, and editedItems picks the data set
 * to match. open sets the mode and the module's Examid, which the later calls rely on. Staged rows
 * are changed, scored, filtered and sorted here until transfer replaces the author's stored items
 * with them and removes the staged ones. Outcomes come back as results with a step and messages,
 * and questions to the user go through the Confirm callback.
 */
#include "ChoiceItems.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "ItemEditing.h"
#include "SortKeys.h"
#include "statements/AuthoringStatements.h"
#include "text/NumberText.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

#include <QRandomGenerator>

using namespace xumexam;

namespace {

// Adds up the scores of all rows the data set shows. The walk moves the cursor, so the record
// number is saved first and restored for callers that still have a current row.
double scoreSum(ClientDataSet &items)
{
    const int keep = items.recordNo();
    double sum = 0;
    for (items.first(); !items.eof(); items.next())
        sum += items.number(QStringLiteral("score"));
    items.setRecordNo(keep);
    return sum;
}

bool parseInteger(const QString &text, int *value)
{
    // Spaces around the number are accepted. Text that is empty, not a whole number or too large
    // for int gives false and sets value to 0.
    bool ok = false;
    *value = Trim(text).toInt(&ok);
    return ok;
}

} // namespace

int ChoiceItems::paperExamid() const
{
    return m_context.module.Examid;
}

bool ChoiceItems::staging() const
{
    return m_context.module.CDSTempExam->isActive();
}

// Staged rows take precedence: the stored items are used only while CDSTempExam is closed.
ClientDataSet &ChoiceItems::editedItems() const
{
    return staging() ? *m_context.module.CDSTempExam : *m_context.module.CDSExamitem;
}

// Loads the user's own staged rows of the current exam again, in one of two orders. Examid must be
// set beforehand, which is why open assigns it before calling this.
bool ChoiceItems::reopenStaging(bool byQuestion, QString *failure)
{
    return DataSetSteps::openWith(*m_context.module.CDSTempExam,
                                  QLatin1String(byQuestion ? statements::TempExamOfExamAndCreatorByQuestion
                                                           : statements::TempExamOfExamAndCreator),
                                  {paperExamid(), m_context.module.UserID.toInt()}, failure);
}

ChoiceItems::Result ChoiceItems::open(const QString &paperId, const Confirm &confirm)
{
    TCM1 &module = m_context.module;
    Result result;
    result.step = Refused;
    // Both sets are closed before any check, so a refused paper number leaves no rows of the
    // previous paper open for editing.
    module.CDSTempExam->close();
    module.CDSExamitem->close();
    if (Trim(paperId).isEmpty()) {
        result.message = QStringLiteral("請填入試卷編號!");
        return result;
    }
    int examid = 0;
    // A number that cannot be read ends quietly with Nothing, while an empty one is refused with a
    // message.
    if (!parseInteger(paperId, &examid))
        return {{Nothing, {}}, {}, 0};
    // The query takes the user's id as well, so a paper of another creator is reported as not
    // available for editing.
    if (!DataSetSteps::openWith(*module.CDSXumexamid, QLatin1String(statements::XumexamidOfExamAndCreator),
                                {examid, module.UserID.toInt()}, &result.message))
        return result;
    if (module.CDSXumexamid->isEmpty()) {
        result.message = QStringLiteral("目前無該試卷可編輯");
        return result;
    }
    ClientDataSet &items = *module.CDSExamitem;
    if (!DataSetSteps::openWith(items, QLatin1String(statements::ExamitemOfExam), {examid}, &result.message))
        return result;
    // No stored items means the paper has not been transferred yet. The empty set is closed so
    // that only the staged rows are open.
    if (items.isEmpty()) {
        items.close();
        module.Examid = examid;
        if (!reopenStaging(false, &result.message))
            return result;
        ClientDataSet &staged = *module.CDSTempExam;
        result.step = Staging;
        result.count = staged.recordCount();
        result.message =
            QStringLiteral("試卷編號[ %1 ]尚未轉成正式試卷，有暫存試題 %2 題").arg(examid).arg(result.count);
        // With no staged rows ScoreC keeps its earlier value.
        if (!staged.isEmpty())
            module.ScoreC = scoreSum(staged);
        return result;
    }
    if (!confirm(QStringLiteral("該試卷編號已轉成正式試卷，還要編輯它嗎?")))
        return {{Declined, {}}, {}, 0};
    const QChar quote = QLatin1Char('"');
    result.step = Stored;
    result.message = QStringLiteral("建議從主選單 ") + quote + QStringLiteral("試卷設定") + quote +
                     QStringLiteral(" 頁面進行已轉成正式試卷之修正!\r\n若要編輯增一個新試卷，請按 ") + quote +
                     QStringLiteral("新試卷設定") + quote + QStringLiteral(" 按鈕!");
    result.count = items.recordCount();
    module.Examid = examid;
    module.ScoreC = scoreSum(items);
    return result;
}

// An empty message from ItemEditing::write means success. The last argument tells it whether the
// row is a stored item (true) or a staged one (false).
ChoiceItems::Result ChoiceItems::writeCurrent(const ItemFields &fields)
{
    Result result;
    result.message = ItemEditing::write(editedItems(), fields, !staging());
    result.step = result.message.isEmpty() ? Done : Refused;
    return result;
}

ItemFields ChoiceItems::fieldsOfCurrent(const ClientDataSet &items)
{
    return ItemEditing::read(items);
}

// Saves the fields into the current staged row, then reloads the rows and returns to the same
// question. With no staged rows there is nothing to write, and only the reload takes place.
ChoiceItems::Result ChoiceItems::stage(const ItemFields &fields)
{
    ClientDataSet &staged = *m_context.module.CDSTempExam;
    Result result;
    result.step = Refused;
    if (!staged.isActive()) {
        result.message = QStringLiteral("目前資料不需暫存!");
        return result;
    }
    QString remembered;
    if (!staged.isEmpty()) {
        result.message = ItemEditing::write(staged, fields, false);
        if (!result.message.isEmpty())
            return result;
        // The question text is taken after the write, so an edited question is found again under
        // its new wording.
        remembered = staged.text(QStringLiteral("question"));
        QString failure;
        if (!DataSetSteps::apply(staged, &failure)) {
            result.message = QStringLiteral("暫存失敗!");
            return result;
        }
        result.message = QStringLiteral("暫存成功!");
    }
    QString failure;
    if (!reopenStaging(false, &failure)) {
        // The step is still Refused here, although message may already say that the row was saved;
        // the reload error follows as an extra message.
        result.messages << failure;
        return result;
    }
    // Reloading loses the position. The string is null when no row was written, and then the
    // cursor is left where the reload put it.
    if (!remembered.isNull())
        staged.locate(QStringLiteral("Question"), {remembered});
    result.step = Done;
    result.count = staged.recordCount();
    return result;
}

// Having no staged row counts as success, so callers need not check the mode first.
bool ChoiceItems::markPictureNeeded(bool needed, QString *failure)
{
    ClientDataSet &staged = *m_context.module.CDSTempExam;
    if (!staged.isActive() || staged.isEmpty())
        return true;
    staged.edit();
    // The sign carries the meaning: pictureShown and transfer take a negative isimage as a picture
    // still to be added, and 0 clears the mark.
    staged.setValue(QStringLiteral("isimage"), needed ? -20 : 0);
    return DataSetSteps::postAndApply(staged, failure);
}

// Tells whether the current row has a picture to show. A stored item needs isimage of 1 or more.
// For a staged row any value but 0 or null counts after navigation, otherwise only a negative one:
// with 5 the answer is true after navigation and false without it.
bool ChoiceItems::pictureShown(bool afterNavigation) const
{
    const ClientDataSet &items = editedItems();
    if (!items.isActive() || items.isEmpty())
        return false;
    const QVariant isimage = items.value(QStringLiteral("isimage"));
    if (!staging())
        return isimage.toInt() >= 1;
    if (afterNavigation)
        return !isimage.isNull() && isimage.toInt() != 0;
    return isimage.toInt() < 0;
}

ChoiceItems::Result ChoiceItems::stagedTotal(const QString &paperId)
{
    Result result;
    if (Trim(paperId).isEmpty())
        return {{Nothing, {}}, {}, 0};
    if (!staging()) {
        result.step = Refused;
        result.message = QStringLiteral("僅用在暫存試卷總分計算!");
        return result;
    }
    // ScoreC keeps the full sum; only the text shown is rounded to two decimals.
    m_context.module.ScoreC = scoreSum(*m_context.module.CDSTempExam);
    result.step = Done;
    result.message =
        QStringLiteral("目前暫存試卷總分為: ") + NumberText::twoDecimals(m_context.module.ScoreC);
    return result;
}

// Gives every visible staged row the same score after the user agrees. Text that is no number is
// refused before the question is asked.
ChoiceItems::Result ChoiceItems::sameScore(const QString &scoreText, const Confirm &confirm)
{
    Result result;
    if (!staging())
        return {{Nothing, {}}, {}, 0};
    bool isNumber = false;
    const double score = Trim(scoreText).toDouble(&isNumber);
    if (!isNumber) {
        result.step = Refused;
        result.message = QStringLiteral("試題配分失敗!");
        return result;
    }
    if (!confirm(QStringLiteral("要將所有暫存試題配發同樣分數 ") + scoreText + QStringLiteral(" 分嗎?")))
        return {{Declined, {}}, {}, 0};
    ClientDataSet &staged = *m_context.module.CDSTempExam;
    const int keep = staged.recordNo();
    for (staged.first(); !staged.eof(); staged.next()) {
        staged.edit();
        staged.setValue(QStringLiteral("score"), score);
        if (!staged.post()) {
            result.step = Refused;
            result.message = QStringLiteral("試題配分失敗!");
            return result;
        }
    }
    // Back to the row the user was on, then the total is worked out again from the new scores.
    staged.setRecordNo(keep);
    m_context.module.ScoreC = scoreSum(staged);
    result.step = Done;
    result.count = staged.recordCount();
    result.message = QStringLiteral("試題配分已修改完成!");
    return result;
}

ChoiceItems::Result ChoiceItems::listItems()
{
    Result result;
    if (m_context.module.CDSExamitem->isActive()) {
        result.step = Refused;
        result.message = QStringLiteral("試題已轉為正式試題，不能再列表試題!");
        return result;
    }
    if (!staging())
        return {{Nothing, {}}, {}, 0};
    ClientDataSet &staged = *m_context.module.CDSTempExam;
    // Undoes the filter set by pictureQuery, so the count covers all staged rows again.
    staged.setFiltered(false);
    staged.setFilter(QString());
    result.step = Done;
    result.count = staged.recordCount();
    return result;
}

// Outside staging mode there is nothing to sort, and that counts as success.
bool ChoiceItems::sortStagedByQuestion(QString *failure)
{
    return !staging() || reopenStaging(true, failure);
}

ChoiceItems::Result ChoiceItems::deleteStaged(const QString &idText)
{
    Result result;
    int id = 0;
    if (!staging() || !parseInteger(idText, &id))
        return {{Nothing, {}}, {}, 0};
    // The delete statement is run through the staged data set itself and replaces its command
    // text, so the rows must be loaded again afterwards. The user's id is passed along with the
    // row id.
    ClientDataSet &staged = *m_context.module.CDSTempExam;
    staged.clearParams();
    staged.setCommandText(QLatin1String(statements::TempExamDeleteOne));
    staged.setParam(QStringLiteral("Q1"), id);
    staged.setParam(QStringLiteral("Q2"), m_context.module.UserID.toInt());
    result.step = Refused;
    // A negative return value means failure; deleting no row is not treated as an error.
    if (staged.execute() < 0) {
        result.message = QStringLiteral("資料無法寫入伺服器: %1").arg(staged.lastError());
        return result;
    }
    // The list stays in question order while it is in use; closeList brings back the other order.
    if (!reopenStaging(true, &result.message))
        return result;
    result.step = Done;
    result.count = staged.recordCount();
    return result;
}

bool ChoiceItems::closeList(QString *failure)
{
    return !staging() || reopenStaging(false, failure);
}

ChoiceItems::Result ChoiceItems::pictureQuery()
{
    if (!staging() || m_context.module.CDSExamitem->isActive())
        return {{Nothing, {}}, {}, 0};
    ClientDataSet &staged = *m_context.module.CDSTempExam;
    // A row passes if "圖" occurs anywhere in the question or in one of the four choices, so "如圖所示"
    // matches. It is only a hint, because the word does not prove that a picture is needed.
    const QString q = QStringLiteral("'%圖%'");
    staged.setFilter(
        QStringLiteral("Question like ") + q + QStringLiteral(" OR ") + QStringLiteral("Choicea like ") + q +
        QStringLiteral(" OR ") + QStringLiteral("Choiceb like ") + q + QStringLiteral(" OR ") +
        QStringLiteral("Choicec like ") + q + QStringLiteral(" OR ") + QStringLiteral("Choiced like ") + q);
    staged.setFiltered(true);
    staged.first();
    Result result;
    result.step = Done;
    result.count = staged.recordCount();
    result.message = QStringLiteral("共有: %1 試題可能需要先進行加圖片編輯").arg(result.count);
    result.messages << QStringLiteral("按[試題列表]後可再次檢視全部資料!");
    return result;
}

// Turns the staged rows into the paper's stored items: it checks them, asks the user, replaces the
// stored rows in one apply, and only then deletes the staged ones. That order keeps the staged
// rows on the server if the apply fails.
ChoiceItems::Transfer ChoiceItems::transfer(const Confirm &confirm)
{
    TCM1 &module = m_context.module;
    ClientDataSet &staged = *module.CDSTempExam;
    Transfer result;
    result.step = Nothing;
    if (!staged.isActive())
        return result;
    // A filter left by "加圖題查詢" would move only the rows it shows, yet every staged row is
    // removed afterwards.
    staged.setFiltered(false);
    result.step = Refused;
    if (staged.isEmpty()) {
        result.message = QStringLiteral("目前無暫存試題可以轉成試卷!");
        return result;
    }
    ClientDataSet &exams = *module.CDSXumexamid;
    // The open paper record must belong to Examid, since its FillQuiz and AnsQuiz flags are read
    // for the reminders at the end.
    if (!exams.isActive() || exams.integer(QStringLiteral("examid")) != module.Examid) {
        result.message = QStringLiteral("試卷編號不符，請確認!");
        return result;
    }
    int missingAnswers = 0;
    int missingScores = 0;
    // Counts rows, not questions with either gap: a row lacking both answer and score is in both
    // numbers. A score of 0 is accepted, since only null counts as missing.
    for (staged.first(); !staged.eof(); staged.next()) {
        if (Trim(staged.text(QStringLiteral("Answer"))).isEmpty())
            ++missingAnswers;
        if (staged.value(QStringLiteral("score")).isNull())
            ++missingScores;
    }
    if (missingAnswers > 0 || missingScores > 0) {
        result.message = QStringLiteral("尚有 %1 筆試題未具答案， %2 筆試題未具配分，請補足!")
                             .arg(missingAnswers)
                             .arg(missingScores);
        return result;
    }
    if (!confirm(
            QStringLiteral("轉成正式試卷後，若有試題有圖片務必將圖片逐題載入!\r\n你確定要轉成正式試卷嗎?"))) {
        // Saying No also leaves staging mode, because the closed set makes staging() false.
        staged.close();
        result.step = Declined;
        return result;
    }

    const QVariantList author{module.Examid, module.UserID.toInt()};
    ClientDataSet &items = *module.CDSExamitem;
    QString failure;
    // Loads the author's present items of this exam so they can be deleted below. A repeated
    // transfer therefore replaces them instead of adding a second copy.
    bool replaced =
        DataSetSteps::openWith(items, QLatin1String(statements::ExamitemOfExamAndCreator), author, &failure);
    if (replaced) {
        while (!items.isEmpty()) {
            // The cursor must stand on a row before each deletion; the loop ends when the set is
            // empty.
            items.first();
            items.deleteRecord();
        }
        // One generator serves all rows. Creating it inside the loop could give rows handled
        // within the same millisecond the same seed.
        QRandomGenerator random(quint32(m_context.workstation.currentDateTime().toMSecsSinceEpoch()));
        // Taken once, so all items of a transfer carry the same creation time.
        const QDateTime now = m_context.workstation.currentDateTime();
        // The id is left out, so a staged row's id is not carried over; the ids of the new items
        // are read after the reload below. Creatorid is copied, while Teacherid is set to the
        // current user.
        static const char *const kCopied[] = {"examid",    "question", "choicea", "choiceb",
                                              "choicec",   "choiced",  "Answer",  "isimage",
                                              "Creatorid", "Category", "score"};
        for (staged.first(); !staged.eof(); staged.next()) {
            items.append();
            for (const char *field : kCopied)
                items.setValue(QString::fromLatin1(field), staged.value(QString::fromLatin1(field)));
            items.setValue(QStringLiteral("Teacherid"), module.UserID.toInt());
            SortKeys::draw(m_context.workstation.tickCount(), random).writeTo(items);
            items.setValue(QStringLiteral("CreateDate"), now);
            // One refused row stops the copying and also skips the apply, so no part of the paper
            // is sent.
            if (!items.post()) {
                failure = items.lastError();
                replaced = false;
                break;
            }
        }
    }
    // Deletions and insertions travel in one packet: the server commits all of them or none.
    if (replaced)
        replaced = DataSetSteps::apply(items, &failure);
    if (!replaced) {
        // Discards the pending deletions and insertions, so the stored items on the server stay as
        // they were.
        items.cancelUpdates();
        items.close();
        staged.close();
        result.message = QStringLiteral("轉入失敗，暫存試題及原有試卷試題皆未變更!");
        if (!failure.isEmpty())
            result.message += QStringLiteral("\n") + failure;
        return result;
    }
    // The stored items are committed from here on. Later problems are added as messages and do not
    // change the step.
    result.step = Done;
    result.message = QStringLiteral("選擇試題轉檔成功!");
    staged.clearParams();
    staged.setCommandText(QLatin1String(statements::TempExamDeleteOfExam));
    staged.setParam(QStringLiteral("Q1"), author.at(0));
    staged.setParam(QStringLiteral("Q2"), author.at(1));
    if (staged.execute() < 0)
        result.messages << QStringLiteral("暫存試題未能刪除: %1").arg(staged.lastError());
    staged.close();
    if (exams.integer(QStringLiteral("FillQuiz")) == 1)
        result.messages << QStringLiteral("提醒本試卷尚有填充題命題!");
    if (exams.integer(QStringLiteral("AnsQuiz")) == 1)
        result.messages << QStringLiteral("提醒本試卷尚有問答題命題!");
    if (!DataSetSteps::openWith(items, QLatin1String(statements::ExamitemOfExamAndCreator), author,
                                &failure)) {
        result.messages << failure;
        return result;
    }
    // Collects the items whose picture is still to be added, marked by a negative isimage copied
    // from the staged row.
    for (items.first(); !items.eof(); items.next()) {
        if (items.integer(QStringLiteral("isimage")) < 0)
            result.pendingPictures << items.integer(QStringLiteral("id"));
    }
    items.first();
    if (!result.pendingPictures.isEmpty()) {
        // Leaves the cursor on the first item that waits for its picture, or on the first row when
        // there is none.
        items.locate(QStringLiteral("id"), {result.pendingPictures.first()});
        result.messages
            << QStringLiteral("共計有 %1 筆試題需逐題加入圖片").arg(result.pendingPictures.size());
    }
    result.count = items.recordCount();
    return result;
}

ChoiceItems::Result ChoiceItems::checkStoredPaper() const
{
    // Both conditions are needed: an active staged set means the paper has not been transferred,
    // and closed stored items leave nothing to work on.
    if (staging() || !m_context.module.CDSExamitem->isActive())
        return {{Refused, QStringLiteral("只有轉入正式試卷後才能使用!")}, {}, 0};
    return {{Done, {}}, {}, 0};
}
