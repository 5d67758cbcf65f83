/*
 * Keeps the items of one exam paper in the data module's shared CDSNaExam set and turns commands
 * on it into a Result. A listing opens the set with a statement and its parameters; typing,
 * inserting, saving and deleting then act on whatever row is current, so they do nothing until the
 * set is open. A saved or deleted row counts as done only when no change is left in the set's log.
 * Upload goes another way: it fills a separate set, sends it whole and then reopens the shared
 * one.
 */
#include "BankInput.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "settings/Settings.h"
#include "statements/AuthoringStatements.h"
#include "text/NumberText.h"
#include "text/Trim.h"
#include "workstation/Workstation.h"

using namespace xumexam;

namespace {

// The order has to match the parameters of NaExamOfPaper. listChapter appends the chapter as a
// fifth value, so a change here shifts its parameters too.
QVariantList paperParams(const BankSelection &s)
{
    return {s.dept, s.year, s.course, s.type};
}

BankInput::Result outcome(BankInput::Step step, const QString &message = {}, const QStringList &messages = {})
{
    BankInput::Result result;
    result.step = step;
    result.message = message;
    result.messages = messages;
    return result;
}

// A change the data module applied at once and the server did not take stays in the log.
QString notApplied(ClientDataSet &bank)
{
    // The empty string means success to the callers, and a log without changes is the sign that
    // the server took the row.
    if (bank.changeCount() == 0)
        return {};
    QString failure;
    // A change still in the log gets one more attempt; if that goes through, the caller never
    // hears of the first failure.
    if (DataSetSteps::apply(bank, &failure))
        return {};
    // A failure without a text needs this general message, since the callers would read an empty
    // string as success.
    return failure.isEmpty() ? QStringLiteral("伺服器拒絕了這筆資料!") : failure;
}

bool readsAsNumber(const QString &text, double *value)
{
    // Blank text does not read as a number, so callers that allow an empty score test for it
    // first.
    bool ok = false;
    *value = Trim(text).toDouble(&ok);
    return ok;
}

} // namespace

QString BankInput::department() const
{
    return m_context.module.Userdept;
}

QStringList BankInput::subjects(const QString &dept, QString *failure)
{
    ClientDataSet &courses = *m_context.module.CDSNaCourse;
    QStringList list;
    if (!DataSetSteps::openWith(courses, QLatin1String(statements::NaCourseOfDept), {Trim(dept)}, failure))
        return list;
    for (courses.first(); !courses.eof(); courses.next())
        list << Trim(courses.text(QStringLiteral("ExamCourse")));
    courses.close();
    return list;
}

QString BankInput::caption() const
{
    const TCM1 &module = m_context.module;
    return QStringLiteral("國考題庫輸題頁面 |使用者: ") + module.UserName + QStringLiteral("| ") +
           QStringLiteral("學/職號: ") + module.UserID;
}

QString BankInput::itemCaption() const
{
    const ClientDataSet &bank = *m_context.module.CDSNaExam;
    if (!bank.isActive() || bank.recordNo() <= 0)
        return {};
    return QStringLiteral("國考輸題頁面 | 目前在資料第 %1 筆，共有 %2 筆試題")
        .arg(bank.recordNo())
        .arg(bank.recordCount());
}

QString BankInput::correctRate() const
{
    const ClientDataSet &bank = *m_context.module.CDSNaExam;
    if (!bank.isActive() || bank.isEmpty())
        return {};
    const int used = bank.integer(QStringLiteral("usedN"));
    // Guards the division below against a count of zero.
    if (used < 1)
        return {};
    // With usedN 8 and Wrongn 2 this is 1 − 2/8 = 0.75. The cast to double matters: integer
    // division would turn 2/8 into 0 and the rate into 1.
    return NumberText::twoDecimals(1.0 - double(bank.integer(QStringLiteral("Wrongn"))) / used);
}

// A paper without items is still Done, with count 0, and not Nothing; deleteAll checks the count
// for that reason.
BankInput::Result BankInput::listWith(const QString &commandText, const QVariantList &params)
{
    ClientDataSet &bank = *m_context.module.CDSNaExam;
    QString failure;
    if (!DataSetSteps::openWith(bank, commandText, params, &failure))
        return outcome(Refused, failure);
    Result result = outcome(Done, QStringLiteral("目前有 %1 筆題目!").arg(bank.recordCount()));
    result.count = bank.recordCount();
    return result;
}

BankInput::Result BankInput::list(const BankSelection &selection)
{
    if (selection.course.isEmpty())
        return outcome(Nothing);
    return listWith(QLatin1String(statements::NaExamOfPaper), paperParams(selection));
}

BankInput::Result BankInput::listChapter(const BankSelection &selection, const QString &chapter)
{
    // Only the test trims; the chapter itself goes to the query as typed, outer blanks included.
    if (Trim(chapter).isEmpty())
        return outcome(Nothing);
    return listWith(QLatin1String(statements::NaExamOfPaperChapter), paperParams(selection) << chapter);
}

BankInput::Result BankInput::deleteAll(const BankSelection &selection, const Confirm &confirm)
{
    if (!confirm(QStringLiteral("確定刪除全部題目?")))
        return outcome(Declined);
    if (selection.course.isEmpty())
        return outcome(Nothing);
    // Listing afresh makes the set hold the whole paper, even if a single chapter was on show
    // before, and gives the count that the messages below use.
    Result listed = list(selection);
    if (listed.step != Done || listed.count == 0)
        return listed;
    ClientDataSet &bank = *m_context.module.CDSNaExam;
    Result result = outcome(Done, QStringLiteral("目前有 %1 筆題目將被刪除!").arg(listed.count));
    // Each pass either removes the first row or returns, which ends the loop. Deletions made
    // before a refusal stay made, as each one has already gone to the server.
    while (!bank.isEmpty()) {
        bank.first();
        bank.deleteRecord();
        const QString failure = notApplied(bank);
        if (!failure.isEmpty()) {
            // The refused row has left the local set but not the server, so the paper is read
            // again to show what is really still there.
            DataSetSteps::openWith(bank, QLatin1String(statements::NaExamOfPaper), paperParams(selection),
                                   nullptr);
            result.step = Refused;
            result.messages << failure;
            // With 10 items listed and the fourth deletion refused, 7 come back from the server
            // and the count is 3.
            result.count = listed.count - bank.recordCount();
            return result;
        }
    }
    result.count = listed.count;
    result.messages << QStringLiteral("題目已被刪除完畢!");
    return result;
}

void BankInput::AddpostField(const BankSelection &selection)
{
    TCM1 &module = m_context.module;
    ClientDataSet &bank = *module.CDSNaExam;
    bank.setValue(QStringLiteral("dept"), selection.dept);
    bank.setValue(QStringLiteral("year"), selection.year);
    bank.setValue(QStringLiteral("course"), selection.course);
    bank.setValue(QStringLiteral("type"), selection.type);
    bank.setValue(QStringLiteral("CreateDate"), m_context.workstation.currentDateTime());
    // A user id that does not read as a number is stored as 0.
    bank.setValue(QStringLiteral("creatorid"), Trim(module.UserID).toInt());
}

QMetaObject::Connection BankInput::stampEdits(const std::function<BankSelection()> &selection)
{
    ClientDataSet *bank = m_context.module.CDSNaExam;
    // The handler works on its own copy, so the connection does not depend on the lifetime of this
    // BankInput. The caller has to drop the returned connection before anything that selection
    // reads goes away.
    BankInput input = *this;
    // The selection is asked for at the moment a row enters edit or insert state, so the row gets
    // the bar's values of that moment and not those of the time of connecting. With bank as the
    // context object, the connection also ends when the set is destroyed.
    return QObject::connect(bank, &ClientDataSet::stateChanged, bank, [input, bank, selection]() mutable {
        if (bank->state() == ClientDataSet::State::Edit || bank->state() == ClientDataSet::State::Insert)
            input.AddpostField(selection());
    });
}

void BankInput::type(const QString &field, const QString &text)
{
    ClientDataSet &bank = *m_context.module.CDSNaExam;
    if (!bank.isActive())
        return;
    // A paper without items has no row to edit, so the first text typed starts one.
    if (bank.isEmpty())
        bank.append();
    else
        bank.edit();
    if (field.compare(QStringLiteral("score"), Qt::CaseInsensitive) != 0) {
        bank.setValue(field, text);
        return;
    }
    double score = 0;
    // A blank score becomes null, not 0. Text that is no number leaves the row's former score in
    // place, so the row alone cannot show the mistake; that is why save is given the text of the
    // score separately.
    if (Trim(text).isEmpty())
        bank.setValue(field, QVariant());
    else if (readsAsNumber(text, &score))
        bank.setValue(field, score);
}

void BankInput::insert()
{
    ClientDataSet &bank = *m_context.module.CDSNaExam;
    if (bank.isActive())
        bank.insert();
}

void BankInput::edit()
{
    ClientDataSet &bank = *m_context.module.CDSNaExam;
    if (bank.isActive() && !bank.isEmpty())
        bank.edit();
}

BankInput::Result BankInput::deleteCurrent(const Confirm &confirm)
{
    ClientDataSet &bank = *m_context.module.CDSNaExam;
    if (!bank.isActive() || bank.isEmpty())
        return outcome(Nothing);
    if (!confirm(QStringLiteral("確定刪除該筆資料?!")))
        return outcome(Declined);
    // Nothing is read again after a refusal here, unlike in deleteAll; the caller gets only the
    // message.
    bank.deleteRecord();
    const QString failure = notApplied(bank);
    return failure.isEmpty() ? outcome(Done) : outcome(Refused, failure);
}

BankInput::Result BankInput::save(const QVector<FieldWidths::Entry> &typed, const QString &score)
{
    ClientDataSet &bank = *m_context.module.CDSNaExam;
    if (!bank.isActive() ||
        (bank.state() != ClientDataSet::State::Edit && bank.state() != ClientDataSet::State::Insert))
        return outcome(Nothing);
    // Both checks of the typed texts come before post, because a posted row goes on to the server
    // at once.
    const QString overLong = FieldWidths::overLong(QStringLiteral("NaExam"), typed);
    if (!overLong.isEmpty())
        return outcome(Refused, overLong);
    double points = 0;
    if (!Trim(score).isEmpty() && !readsAsNumber(score, &points))
        return outcome(Refused, QStringLiteral("配分須為數字!"));
    // A save can fail in two places: post itself may refuse the row, or it may succeed and leave
    // the change in the log, which notApplied then finds.
    if (!bank.post())
        return outcome(Refused, QStringLiteral("資料無法寫入伺服器: %1").arg(bank.lastError()));
    const QString failure = notApplied(bank);
    return failure.isEmpty() ? outcome(Done, QStringLiteral("更新完成!")) : outcome(Refused, failure);
}

QStringList BankInput::collected(int boxLines) const
{
    const ClientDataSet &bank = *m_context.module.CDSNaExam;
    if (!bank.isActive() || bank.isEmpty())
        return {};
    // The count of items already in the box, plus one. Twice LinesPerItem lines give 2 + 1 = 3,
    // printed as 003. A partly filled item is rounded, halves to the even number: 2.5 items become
    // 2, so the next number is again 3.
    const qint64 number = NumberText::roundHalfEven(double(boxLines) / ChoiceText::LinesPerItem) + 1;
    const auto text = [&bank](const char *field) { return bank.text(QString::fromLatin1(field)); };
    // Every line starts with a mark of four characters, blanks included, and the number is filled
    // with zeros to three digits to fit that width.
    return {QStringLiteral("%1 ").arg(number, 3, 10, QLatin1Char('0')) + text("Question"),
            QStringLiteral("A.  ") + text("ChoiceA"),
            QStringLiteral("B.  ") + text("ChoiceB"),
            QStringLiteral("C.  ") + text("ChoiceC"),
            QStringLiteral("D.  ") + text("ChoiceD"),
            QStringLiteral("Ans ") + Trim(text("Answer")),
            QStringLiteral("Sco ") + text("score")};
}

ChoiceText::Loaded BankInput::load(const QString &path) const
{
    return ChoiceText::load(path, CodePage(m_context.settings.ansiCodePage()));
}

ChoiceText::Stripped BankInput::strip(const QStringList &lines)
{
    return ChoiceText::strip(lines, ChoiceText::Format::bank());
}

BankInput::Result BankInput::upload(const QStringList &lines, const BankSelection &selection)
{
    if (lines.size() % ChoiceText::LinesPerItem != 0)
        return outcome(Refused, QStringLiteral("試題行數有問題，請檢查格式是否符合規範條件!"));
    TCM1 &module = m_context.module;
    ClientDataSet &bank = *module.CDSNaExam;
    const QString failed = QStringLiteral("試題上傳有誤!");
    // An empty list passes the remainder test above, since 0 divides evenly, and is stopped here.
    if (!bank.isActive() || lines.size() <= ChoiceText::LinesPerItem || selection.course.isEmpty())
        return outcome(Refused, failed);
    // The lines are taken apart before any set is opened, so a badly formed text costs no server
    // call and leaves the listed paper as it was.
    const ChoiceText::Items items =
        ChoiceText::items(lines, ChoiceText::Format::bank(), QStringLiteral("NaExam"));
    if (!items.ok)
        return outcome(Refused, failed, {items.message});

    // The items travel in one packet of their own: the data module applies CDSNaExam's posts
    // one by one, and a failure halfway would leave the first items in the bank.
    ClientDataSet paper(QStringLiteral("CDSNaExamUpload"), QStringLiteral("NaExamProvider"));
    paper.setConnection(module.SQLConnection1);
    QString failure;
    if (!DataSetSteps::openWith(paper, QLatin1String(statements::NaExamOfPaper), paperParams(selection),
                                &failure))
        return outcome(Refused, failed, {failure});
    // Read once, so that all items of one upload carry the same creation time.
    const QDateTime now = m_context.workstation.currentDateTime();
    for (const ItemFields &item : items.items) {
        paper.append();
        paper.setValue(QStringLiteral("dept"), selection.dept);
        paper.setValue(QStringLiteral("year"), selection.year);
        paper.setValue(QStringLiteral("course"), selection.course);
        paper.setValue(QStringLiteral("type"), selection.type);
        paper.setValue(QStringLiteral("Question"), item.question);
        paper.setValue(QStringLiteral("ChoiceA"), item.choicea);
        paper.setValue(QStringLiteral("ChoiceB"), item.choiceb);
        paper.setValue(QStringLiteral("ChoiceC"), item.choicec);
        paper.setValue(QStringLiteral("ChoiceD"), item.choiced);
        paper.setValue(QStringLiteral("Answer"), item.answer);
        paper.setValue(QStringLiteral("score"), item.score.toDouble());
        paper.setValue(QStringLiteral("creatorid"), Trim(module.UserID).toInt());
        // Uploaded items start without a picture; the success message asks the user to add
        // pictures afterwards.
        paper.setValue(QStringLiteral("isimage"), 0);
        paper.setValue(QStringLiteral("CreateDate"), now);
        paper.post();
    }
    // The posts above have only gathered rows in this set's log; this call sends them together.
    if (!DataSetSteps::apply(paper, &failure))
        return outcome(Refused, failed, failure.isEmpty() ? QStringList() : QStringList{failure});
    Result result = outcome(Done, QStringLiteral("試題上傳成功! 若有圖片試題，請找出試題繼續上傳圖片"));
    result.count = int(items.items.size());
    // The items are stored by now, so a failed listing only adds a message and the result stays
    // Done.
    if (!DataSetSteps::openWith(bank, QLatin1String(statements::NaExamOfPaper), paperParams(selection),
                                &failure))
        result.messages << failure;
    bank.last();
    return result;
}
