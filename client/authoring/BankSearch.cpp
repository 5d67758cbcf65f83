/*
 * Finds exam items by keyword, exam number or category, or draws them at random, and copies chosen
 * ones into the open exam's staged rows. A search is checked first, then turned into a statement
 * with parameters, which the private list runs and formats as text plus a matching list of ids.
 * The caller hands ticked ids back to add, which reads those rows again and appends them to
 * CDSTempExam. CDSNaExam and CDSExamitem serve as shared working sets, reopened with a new
 * statement for each query and closed after reading, so their former content is lost.
 */
#include "BankSearch.h"

#include "BankKeywordSearch.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "FieldValue.h"
#include "FoundItemText.h"
#include "statements/AuthoringStatements.h"
#include "text/Trim.h"
#include "TServerMethods1Client.h"

using namespace xumexam;

namespace {

// "%1" is the count to draw, a number.
const QString kDrawnItems =
    QStringLiteral("Select Top %1 * from Examitem where (Category like :Q1 escape '!') order by newid()");

// A template because Found and Added are separate types that both carry step and message; their
// other members keep their defaults.
template <typename Result> Result stopped(BankSearch::Step step, const QString &message = {})
{
    Result result;
    result.step = step;
    result.message = message;
    return result;
}

// The value a row holds, fixed text without its padding.
QVariant copied(const ClientDataSet &row, const QString &field)
{
    // Without a table definition, or for a field the table does not define, the value is passed on
    // unchanged.
    const FieldDef *def = row.table() ? row.table()->field(field) : nullptr;
    return def ? withoutPadding(*def, row.value(field)) : row.value(field);
}

// The second attempt runs only when the first has failed, so one passing error does not stop the
// whole add.
bool openTwice(ClientDataSet &rows, const QString &statement, const QVariantList &params, QString *failure)
{
    return DataSetSteps::openWith(rows, statement, params, failure) ||
           DataSetSteps::openWith(rows, statement, params, failure);
}

} // namespace

BankSearch::Found BankSearch::search(Source source, const QString &paperId, const Keywords &keywords)
{
    TCM1 &module = m_context.module;
    if (!module.CDSXumexamid->isActive() || Trim(paperId).isEmpty())
        return stopped<Found>(Refused, QStringLiteral("請先選定一試卷進行編輯!"));
    if (!module.CDSTempExam->isActive())
        return stopped<Found>(Refused, QStringLiteral("目前狀態為正式試卷，不能加入題庫試題!"));
    // NoSource lies below the range and SharedBank ends it: the shared bank is reached through
    // draw, because it needs a code.
    if (source < NationalBank || source >= SharedBank)
        return stopped<Found>(Nothing);
    const QString one = Trim(keywords.first);
    const QString two = Trim(keywords.second);
    const QString three = Trim(keywords.third);
    int examid = 0;
    // An empty first word fails this test too, so a search by exam number without a number ends
    // quietly and never reaches the keyword message below.
    if (source == ExamItems && !number(one, &examid))
        return stopped<Found>(Nothing);
    // The words have to be filled from the left. "a" alone gives 1, "a" and "b" give 2, all three
    // give 3; "a" with only the third filled, or an empty first word, gives 0 and is refused.
    const int count = one.isEmpty() ? 0 : two.isEmpty() ? (three.isEmpty() ? 1 : 0) : three.isEmpty() ? 2 : 3;
    if (count == 0) {
        Found found = stopped<Found>(Refused, QStringLiteral("請填入所需查詢之關鍵字!"));
        found.keywordsCleared = true;
        return found;
    }

    const QString userId = Trim(module.UserID);
    switch (source) {
    case ExamItems:
        // The number as typed: a blank the check above let pass is refused here.
        if (keywords.first != one)
            return stopped<Found>(Refused, QStringLiteral("查詢字為試卷編號!"));
        return list(source, QLatin1String(statements::ExamitemOfExamAndCreator), {examid, userId});
    case CategoryItems:
        // Only the first word counts for a category search; the other two and the joiners are
        // ignored.
        return list(source, QLatin1String(statements::ExamitemOfCategoryAndCreator),
                    {BankKeywordSearch::containing(one), userId});
    default: {
        QVariantList patterns;
        for (const QString &keyword : {one, two, three}) {
            // Because the words are filled from the left, skipping the empty ones leaves exactly
            // count patterns, which keeps the parameters in step with the statement built below.
            if (!keyword.isEmpty())
                patterns << BankKeywordSearch::containing(keyword);
        }
        // The teacher's own items are looked up in the table of all authors; list drops the others
        // by Creatorid.
        const QString table = source == NationalBank ? QStringLiteral("Naexam") : QStringLiteral("Examitem");
        return list(source, BankKeywordSearch::statement(table, count, keywords.joiner1, keywords.joiner2),
                    patterns);
    }
    }
}

BankSearch::Found BankSearch::list(Source source, const QString &statement, const QVariantList &params)
{
    TCM1 &module = m_context.module;
    ClientDataSet &rows = source == NationalBank ? *module.CDSNaExam : *module.CDSExamitem;
    QString failure;
    if (!DataSetSteps::openWith(rows, statement, params, &failure)) {
        rows.close();
        return stopped<Found>(Failed, failure);
    }
    Found found;
    found.step = Done;
    QStringList text;
    // Among the rows of every author, only the teacher's own are shown.
    const int userId = Trim(module.UserID).toInt();
    for (rows.first(); !rows.eof(); rows.next()) {
        // A skipped row adds neither text nor id, so the tick list keeps matching the text.
        if (source == MyItems && rows.integer(QStringLiteral("Creatorid")) != userId)
            continue;
        text << FoundItemText::lines(rows, source);
        found.ids << rows.integer(QStringLiteral("id"));
    }
    rows.close();
    found.text = text.join(QLatin1Char('\n'));
    const int count = int(found.ids.size());
    const QString matching = QStringLiteral("計有: %1 筆資料符合").arg(count);
    // The note appears from 150 rows for the national bank and from 149 for the others; the items
    // of one exam never get it. The count is taken after the rows of other authors are dropped.
    const int mostShownQuietly = source == NationalBank ? 149 : 148;
    if (source != ExamItems && count > mostShownQuietly)
        found.message = QStringLiteral("僅顯示前 150 筆資料，可用更多關鍵字來精準查詢!");
    switch (source) {
    case NationalBank:
        found.caption = QStringLiteral("查詢國考題庫");
        found.detail = matching;
        break;
    case MyItems:
        found.caption = QStringLiteral("查詢我的試題庫");
        found.detail = QStringLiteral("資料筆數: %1 筆").arg(count);
        break;
    case ExamItems:
        found.caption = QStringLiteral("查詢自建試卷編號");
        found.detail = matching;
        break;
    default:
        found.caption = QStringLiteral("查詢自建試題類別");
        found.detail = matching;
        break;
    }
    return found;
}

BankSearch::Found BankSearch::draw(const QString &code, const QString &categories, const QString &count)
{
    if (Trim(code).isEmpty() || Trim(categories).isEmpty() || Trim(count).isEmpty())
        return stopped<Found>(Nothing);
    int n = 0;
    // Zero is let through and draws nothing; a negative count or a word that is no number ends
    // quietly.
    if (!number(count, &n) || n < 0)
        return stopped<Found>(Nothing);
    TCM1 &module = m_context.module;
    TServerMethods1Client &methods = *module.ServerMethods1Client();
    bool ok = false;
    const int accepted = methods.CheckExamComKey(Trim(code), &ok);
    // A call that did not get through is Failed, with the server's error; an answer of 0 means the
    // code itself was turned down.
    if (!ok)
        return stopped<Found>(Failed, methods.lastError());
    if (accepted == 0)
        return stopped<Found>(Refused, QStringLiteral("輸入之題庫碼不正確!"));

    ClientDataSet &rows = *module.CDSExamitem;
    // The count is the same for every category, so one statement serves the whole loop and only
    // the parameter changes.
    const QString statement = kDrawnItems.arg(n);
    Found found;
    found.step = Done;
    QStringList text;
    QStringList counts;
    // "ab, cd" becomes "AB" and " CD". The blank is trimmed for the query, while the heading shows
    // the piece as it was split.
    for (const QString &category : Trim(categories.toUpper()).split(QLatin1Char(','))) {
        QString failure;
        if (!DataSetSteps::openWith(rows, statement, {BankKeywordSearch::exactly(Trim(category))},
                                    &failure)) {
            rows.close();
            // A failure at a later category returns a fresh result, so the items already drawn for
            // earlier ones are not shown.
            return stopped<Found>(Failed, failure);
        }
        text << category + QStringLiteral("(%1) ==================================").arg(rows.recordCount());
        for (rows.first(); !rows.eof(); rows.next()) {
            text << FoundItemText::lines(rows, SharedBank);
            found.ids << rows.integer(QStringLiteral("id"));
        }
        // This is the number really drawn, which can be below the one asked for: with 5 wanted
        // from two categories, the second holding only 3, the label reads ( 5, 3 ).
        counts << QString::number(rows.recordCount());
    }
    rows.close();
    found.text = text.join(QLatin1Char('\n'));
    found.countLabel =
        QStringLiteral("試卷抽題數: ( ") + counts.join(QStringLiteral(", ")) + QStringLiteral(" )");
    return found;
}

bool BankSearch::number(const QString &word, int *n)
{
    // A failed conversion, which includes a number too large for an int, sets n to 0; callers have
    // to look at the returned flag.
    bool isNumber = false;
    *n = Trim(word).toInt(&isNumber);
    return isNumber;
}

bool BankSearch::isPictureLine(const QString &line)
{
    // Only the very first character is tested and nothing is trimmed, so an empty or indented line
    // counts as a picture line.
    return !line.startsWith(QStringLiteral("試"));
}

bool BankSearch::preparePicture(int id, const QString &examid, QString *failure)
{
    TCM1 &module = m_context.module;
    ClientDataSet &pictures = *module.CDSExamImage;
    const bool ofExam = !Trim(examid).isEmpty();
    // Statement and parameters are chosen by the same flag and have to stay in step: the exam's
    // statement takes id and exam, the plain row read takes the id alone.
    if (!DataSetSteps::openWith(
            pictures, ofExam ? QLatin1String(statements::ExamimageByIdOfExam) : pictures.table()->rowRead(),
            ofExam ? QVariantList{id, Trim(examid)} : QVariantList{id}, failure))
        return false;
    // Counted before the set is closed. With no match, or with several, Showimgid keeps its former
    // value, and false is returned although the query itself worked.
    const bool one = pictures.recordCount() == 1;
    pictures.close();
    if (one)
        module.Showimgid = id;
    return one;
}

BankSearch::Added BankSearch::add(Source source, const QVector<int> &ticked)
{
    if (source == NoSource)
        return stopped<Added>(Nothing);
    if (ticked.isEmpty())
        return stopped<Added>(Refused, QStringLiteral("請選擇欲加入之試題編號!"));
    TCM1 &module = m_context.module;
    ClientDataSet &staged = *module.CDSTempExam;
    ClientDataSet &items = *module.CDSExamitem;
    if (!staged.isActive())
        return stopped<Added>(Refused, items.isActive()
                                           ? QStringLiteral("目前編輯模式不宜從題庫(考古題)加入試題!")
                                           : QStringLiteral("目前編輯模式不可加入試題!"));
    // Every source but the national bank has its items in Examitem, so this one flag settles set,
    // statement and field names below.
    const bool bank = source == NationalBank;
    ClientDataSet &rows = bank ? *module.CDSNaExam : items;
    const QStringList texts = {QStringLiteral("question"), QStringLiteral("ChoiceA"),
                               QStringLiteral("ChoiceB"),  QStringLiteral("ChoiceC"),
                               QStringLiteral("ChoiceD"),  QStringLiteral("Answer"),
                               QStringLiteral("score")};
    // Every ticked row is read before the first is appended, so a failed read leaves nothing.
    QVector<QVariantMap> copies;
    for (int id : ticked) {
        QString failure;
        if (!openTwice(rows, bank ? rows.table()->rowRead() : QLatin1String(statements::ExamitemById), {id},
                       &failure)) {
            rows.close();
            return stopped<Added>(Failed, failure);
        }
        // An id that no longer has a row is passed over, so the returned count can be smaller than
        // the number of ticks.
        if (rows.isEmpty())
            continue;
        QVariantMap copy;
        for (const QString &field : texts)
            copy.insert(field, copied(rows, field));
        const int isimage = rows.integer(QStringLiteral("isimage"));
        // A stored item without a picture leaves isimage unset in the staged row; a national-bank
        // item has its value copied whatever it is.
        if (bank || isimage > 0)
            copy.insert(QStringLiteral("isimage"), copied(rows, QStringLiteral("isimage")));
        // National-bank items are filed by course, and that value becomes the staged item's
        // category.
        copy.insert(QStringLiteral("Category"),
                    copied(rows, bank ? QStringLiteral("course") : QStringLiteral("Category")));
        copies << copy;
    }
    module.CDSNaExam->close();
    items.close();

    const int creator = Trim(module.UserID).toInt();
    for (const QVariantMap &copy : copies) {
        staged.append();
        // The new row belongs to the exam being edited and to the current user, not to the exam or
        // author it was copied from.
        staged.setValue(QStringLiteral("examid"), module.Examid);
        staged.setValue(QStringLiteral("creatorid"), creator);
        for (auto it = copy.cbegin(); it != copy.cend(); ++it)
            staged.setValue(it.key(), it.value());
        if (!staged.post()) {
            const QString problem = staged.lastError();
            // Drops the unsent changes, including rows already appended by earlier passes, so that
            // none of the batch stays behind.
            staged.cancelUpdates();
            return stopped<Added>(Failed, problem);
        }
    }
    QString failure;
    if (!DataSetSteps::apply(staged, &failure)) {
        // Reopening throws away the rows the server did not take and shows the staged exam as it
        // is stored.
        staged.close();
        staged.open();
        return stopped<Added>(Failed, failure);
    }
    Added added;
    added.step = Done;
    // The count covers this batch, while the message gives the total: 2 items added to 10 return 2
    // and report 12.
    added.count = int(copies.size());
    added.message = QStringLiteral("試題已成功加入暫存試卷，目前已有 %1 試題!").arg(staged.recordCount());
    return added;
}
