/*
 * Stores a picture on the server and, for members that attach it, makes the current item refer to
 * it. upload() first settles whether the item's present row can be rewritten, then sends the row,
 * finds the id of a new one, and last updates the item. The order matters: the item changes only
 * once the picture is stored and its id is known. The shared picture data set carries the row
 * between these steps, so ownPictureRow() must leave it open when it returns a positive id.
 */
#include "PictureUpload.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PictureFile.h"
#include "statements/AuthoringStatements.h"
#include "text/Trim.h"
#include "TServerMethods1Client.h"
#include "workstation/Workstation.h"

#include <QRandomGenerator>

using namespace xumexam;

// Sizes are those of the uncompressed bitmap, not of the chosen file. An 800 x 500 picture
// measures 2400 * 500 + 54 = 1,200,054 bytes and just misses a limit of 1,200,000.
PictureUpload::Rules PictureUpload::rules(Member member)
{
    const QString small = QStringLiteral("圖片大小超過 250 KB, 請縮小圖片!");
    const QString large = QStringLiteral("圖片大小超過 500 KB, 請縮小圖片!");
    switch (member) {
    case SettingPage:
        return {1200000, small, 1200000, small, 2, true};
    case StoredChoice:
        return {2400000, large, 2400000, large, 2, true};
    case Fill:
        return {1200000, small, 1200000, small, 0, false};
    case Essay:
        return {1200000, small, 1200000, small, 1, false};
    // Here the two limits differ: a JPEG measuring 2,000,000 bytes as a bitmap is refused on
    // loading, a BMP of that size is accepted.
    case Bank:
        return {1200000, small, 2400000, large, 5, true};
    }
    return {1200000, small, 1200000, small, 0, false};
}

// Returns the picture id when its row may be rewritten, 0 when a new row is needed, and -1 when a
// query failed, with the reason in failure. Callers must keep 0 and -1 apart.
int PictureUpload::ownPictureRow(Member member, int itemId, int isimage, QString *failure)
{
    if (isimage <= 0)
        return 0;
    TCM1 &module = m_context.module;
    ClientDataSet &pictures = *module.CDSExamImage;
    if (!DataSetSteps::openWith(pictures, QLatin1String(statements::ExamimageById), {isimage}, failure))
        return -1;
    // The item names a picture whose row does not exist, so there is nothing to rewrite.
    if (pictures.recordCount() != 1)
        return 0;
    // Items copied from the banks keep the picture number of their source: a row another item
    // refers to is left as it is, and this item gets a row of its own.
    struct Use
    {
        const char *provider;
        const char *commandText;
        bool others; // only rows other than the item itself count
    };
    // The item's own table is asked for rows other than the item, since the item itself refers to
    // the picture and would otherwise count as another user. In the remaining tables any reference
    // counts.
    static const Use stored[] = {
        {"ExamitemProvider", statements::ExamitemOtherUsingImage, true},
        {"TempExamProvider", statements::TempExamUsingImage, false},
        {"NaExamProvider", statements::NaExamUsingImage, false},
    };
    static const Use bank[] = {
        {"ExamitemProvider", statements::ExamitemUsingImage, false},
        {"TempExamProvider", statements::TempExamUsingImage, false},
        {"NaExamProvider", statements::NaExamOtherUsingImage, true},
    };
    for (const Use &use : member == Bank ? bank : stored) {
        // A separate data set is used for the search, leaving the module's own ones, among them
        // the current item, undisturbed.
        ClientDataSet other(QStringLiteral("CDSPictureUse"), QString::fromLatin1(use.provider));
        other.setConnection(module.SQLConnection1);
        // The parameters must match the command: the form that excludes the item takes its id
        // second.
        const QVariantList params = use.others ? QVariantList{isimage, itemId} : QVariantList{isimage};
        if (!DataSetSteps::openWith(other, QString::fromLatin1(use.commandText), params, failure))
            return -1;
        // One reference elsewhere is enough; rewriting the row would change the picture of that
        // item too.
        if (!other.isEmpty())
            return 0;
    }
    // The row stays open for the edit.
    if (!DataSetSteps::openWith(pictures, QLatin1String(statements::ExamimageById), {isimage}, failure))
        return -1;
    return isimage;
}

PictureUpload::Result PictureUpload::upload(Member member, const QImage &picture)
{
    TCM1 &module = m_context.module;
    const Rules rule = rules(member);
    Result result;
    // Refused until the very end, so each early return reports a failure without setting the step
    // again.
    result.step = Refused;
    if (picture.isNull()) {
        result.message = QStringLiteral("沒有可上傳之圖片!");
        return result;
    }
    ClientDataSet &items = member == Bank ? *module.CDSNaExam : *module.CDSExamitem;
    int examid = module.Examid;
    int rowId = 0;
    if (rule.attachesItem) {
        // A member that attaches needs a current item, whose id and picture number are read below.
        if (!items.isActive() || items.isEmpty()) {
            result.message = QStringLiteral("題庫未開起資料!");
            return result;
        }
        // Bank pictures belong to no exam: a negative number keeps them apart from every exam's.
        examid = member == Bank ? -int(QRandomGenerator::global()->bounded(10000))
                                : items.integer(QStringLiteral("examid"));
        rowId = ownPictureRow(member, items.integer(QStringLiteral("id")),
                              items.integer(QStringLiteral("isimage")), &result.message);
        // Stops on a failed query instead of treating it as 0, which would add a new row without
        // knowing who uses the old one.
        if (rowId < 0)
            return result;
    } else if (!module.CDSXumexamid->isActive()) {
        // Free-standing pictures are filed under the session's exam, so its data set has to be
        // open first.
        result.message = QStringLiteral("請先開啟你的試卷資料庫!");
        return result;
    }
    // The box does not know which file it came from: the larger limit holds.
    if (PictureFile::bitmapSize(picture.size()) > qMax(rule.limit, rule.bmpLimit)) {
        result.message = rule.bmpLimit > rule.limit ? rule.bmpSizeMessage : rule.sizeMessage;
        return result;
    }

    // The row and its bitmap travel in one change: no row without its picture is left behind.
    ClientDataSet &pictures = *module.CDSExamImage;
    // The stamp becomes the row's imagecode and, together with examid, is the key by which a new
    // row is found again after saving.
    const int stamp = int(m_context.workstation.tickCount());
    if (rowId > 0) {
        // Edits the row that ownPictureRow() left open, so the id stays and the item's reference
        // remains valid.
        pictures.edit();
    } else {
        pictures.close();
        // Asking for id -1 opens the data set for its columns; the new row is then appended to it.
        if (!DataSetSteps::openWith(pictures, QLatin1String(statements::ExamimageById), {-1},
                                    &result.message))
            return result;
        pictures.append();
    }
    pictures.setValue(QStringLiteral("examid"), examid);
    pictures.setValue(QStringLiteral("imagecode"), stamp);
    pictures.setValue(QStringLiteral("creatorid"), Trim(module.UserID).toInt());
    pictures.setValue(QStringLiteral("CreateDate"), m_context.workstation.currentDateTime());
    pictures.setValue(QStringLiteral("CFAcategory"), rule.category);
    if (member == Bank)
        pictures.setValue(QStringLiteral("keyword"), QStringLiteral("國考題圖片"));
    pictures.setValue(QStringLiteral("image"), PictureFile::bmpBytes(picture));
    // post() records the change on the client only; the server gets it through the delta below.
    if (!pictures.post()) {
        result.message = QStringLiteral("圖片上傳失敗: %1").arg(pictures.lastError());
        pictures.close();
        return result;
    }
    bool sent = false;
    if (module.SQLConnection1->setConnected(true)) {
        TServerMethods1Client methods(module.SQLConnection1);
        bool ok = false;
        // Both the call's return value and its ok flag must be true for the picture to count as
        // stored.
        sent = methods.SaveExamPicture(pictures.delta(), &ok) && ok;
        if (!sent)
            result.message = QStringLiteral("圖片上傳失敗: %1").arg(methods.lastError());
    } else {
        result.message = QStringLiteral("圖片上傳失敗: %1").arg(module.SQLConnection1->lastError());
    }
    // The change has gone out by another route or has failed; either way it must not stay pending
    // in the shared data set, where a later apply could send it again.
    pictures.cancelUpdates();
    pictures.close();
    if (!sent)
        return result;

    if (rowId > 0) {
        result.id = rowId;
        result.replaced = true;
    } else {
        // The id of a new row is not known on the client, so the row is looked up by the values
        // just written.
        if (!DataSetSteps::openWith(pictures, QLatin1String(statements::ExamImageOfExamAndCode),
                                    {examid, stamp}, &result.message))
            return result;
        const int rows = pictures.recordCount();
        result.id = pictures.integer(QStringLiteral("id"));
        pictures.close();
        // With no match or several, the id cannot be relied on, and the item is not pointed at it.
        if (rows != 1) {
            result.message = QStringLiteral("資料有誤!");
            return result;
        }
    }

    // A rewritten row keeps its id, so the item already refers to it and needs no change. A new
    // row, say 57 where isimage was 0, makes the item be posted and applied.
    if (rule.attachesItem && items.integer(QStringLiteral("isimage")) != result.id) {
        items.edit();
        items.setValue(QStringLiteral("isimage"), result.id);
        if (!DataSetSteps::postAndApply(items, &result.message)) {
            // The picture is already on the server at this point; the fallback text says so when
            // the failed step gave no reason.
            if (result.message.isEmpty())
                result.message = QStringLiteral("圖片已上傳，但試題未能指向它!");
            return result;
        }
    }
    result.step = Done;
    switch (member) {
    case SettingPage:
        result.message = QStringLiteral("圖片上傳成功!");
        result.messages << QStringLiteral("圖片上傳成功!");
        break;
    case StoredChoice:
        result.message = QStringLiteral("圖片上傳成功!");
        break;
    case Bank:
        result.message = QStringLiteral("上傳圖片成功!");
        break;
    case Fill:
        // A free-standing picture has no item pointing at it, so the user is told its number to
        // type into the text. For id 57 recentUpload becomes "< 57 >  ", while the essay form
        // gives "57, ".
        result.message = QStringLiteral("圖片編號: %1 ，請將此圖編號填在考題適當位置!").arg(result.id);
        result.messages << QStringLiteral("上傳圖片成功!");
        result.recentUpload = QStringLiteral("< %1 >  ").arg(result.id);
        break;
    case Essay:
        result.message = QStringLiteral("圖片編號: %1 ，請將此圖形編號填在考題適當位置!").arg(result.id);
        result.messages << QStringLiteral("上傳圖片成功!");
        result.recentUpload = QStringLiteral("%1, ").arg(result.id);
        break;
    }
    return result;
}
