/*
 * Appends question items read from a text file to the staged rows of the current exam. open checks
 * that a paper and its staged rows are open, load reads the file in the code page from the
 * settings, and upload parses the lines, appends them and applies them together. Refusals come
 * back as a Result for the page to show.
 */
#include "ChoiceImport.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "ItemEditing.h"
#include "settings/Settings.h"
#include "statements/AuthoringStatements.h"

using namespace xumexam;

namespace {

ChoiceImport::Result refused(const QString &message, const QStringList &messages = {})
{
    ChoiceImport::Result result;
    result.step = ChoiceImport::Refused;
    result.message = message;
    result.messages = messages;
    return result;
}

// Puts the specific reason, if there is one, ahead of the general hint to look for hidden
// characters in the score field.
ChoiceImport::Result uploadFailed(const QString &reason)
{
    QStringList messages;
    if (!reason.isEmpty())
        messages << reason;
    messages << QStringLiteral("請檢視上傳 [配分欄位] 是否有不明暗碼存在!");
    return refused(QStringLiteral("資料上傳有誤!"), messages);
}

} // namespace

ChoiceImport::Result ChoiceImport::open()
{
    TCM1 &module = m_context.module;
    // Closed before the checks, so a refused open also leaves the stored items closed.
    module.CDSExamitem->close();
    if (!module.CDSXumexamid->isActive())
        return refused(QStringLiteral("需有試卷編號!"));
    if (!module.CDSTempExam->isActive())
        return refused(QStringLiteral("請按下[選擇題命題]後再使用!"));
    Result result;
    result.step = Done;
    return result;
}

ChoiceText::Loaded ChoiceImport::load(const QString &path) const
{
    return ChoiceText::load(path, CodePage(m_context.settings.ansiCodePage()));
}

ChoiceImport::Result ChoiceImport::upload(const QStringList &lines, const Confirm &confirm)
{
    TCM1 &module = m_context.module;
    ClientDataSet &staged = *module.CDSTempExam;
    if (module.Examid <= 0 || !staged.isActive())
        return refused(QStringLiteral("目前暫存試題資料庫未開啟!"));
    // Each item takes exactly LinesPerItem lines; a missing or extra line would shift the fields
    // of the items after it.
    if (lines.size() % ChoiceText::LinesPerItem != 0)
        return refused(QStringLiteral("試題行數有問題，請檢查是否符合規範條件!"));
    QString failure;
    // Reopened so that the count in the question below comes from fresh rows.
    if (!DataSetSteps::openWith(staged, QLatin1String(statements::TempExamOfExam), {module.Examid}, &failure))
        return refused(failure);
    if (!staged.isEmpty() &&
        !confirm(QStringLiteral("該試卷已有 %1 題試題，要新增試題嗎?").arg(staged.recordCount()))) {
        Result declined;
        declined.step = Declined;
        return declined;
    }
    // The whole text is parsed before the first append, so a format error leaves the staged rows
    // untouched.
    const ChoiceText::Items items =
        ChoiceText::items(lines, ChoiceText::Format::exam(), QStringLiteral("TempExam"));
    if (!items.ok)
        return uploadFailed(items.message);
    for (const ItemFields &item : items.items) {
        staged.append();
        staged.setValue(QStringLiteral("examid"), module.Examid);
        const QString problem = ItemEditing::write(staged, item, false);
        if (!problem.isEmpty()) {
            // Drops the rows appended so far; otherwise a later apply could send part of the file.
            staged.cancelUpdates();
            return uploadFailed(problem);
        }
    }
    if (!DataSetSteps::apply(staged, &failure)) {
        // Reloads the rows to replace those that were not accepted. Its own error is ignored, so
        // the teacher sees the reason for the failed apply.
        DataSetSteps::openWith(staged, QLatin1String(statements::TempExamOfExam), {module.Examid}, nullptr);
        return uploadFailed(failure);
    }
    Result result;
    result.step = Done;
    result.count = int(items.items.size());
    result.message = QStringLiteral("本次上傳 %1 題試題").arg(result.count);
    if (!DataSetSteps::openWith(staged, QLatin1String(statements::TempExamOfExam), {module.Examid},
                                &failure)) {
        // The items are already stored here, so a failed reload is added as a message and the step
        // stays Done.
        result.messages << failure;
        return result;
    }
    result.messages
        << QStringLiteral(
               "本暫存試卷已具 %1 題試題\r\n若該試卷有圖片試題，請務必在轉入正式試題後繼續上傳試題圖片")
               .arg(staged.recordCount());
    return result;
}
