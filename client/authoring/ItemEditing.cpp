/*
 * Moves the texts of an item between the edit fields and the current row of a client data set.
 * write() checks every text first and only then touches the row, returning an empty string on
 * success or the message to show. read() goes the other way and gives empty fields when there is
 * no row to read.
 */
#include "ItemEditing.h"

#include "ClientDataSet.h"
#include "FieldWidths.h"
#include "text/Trim.h"

using namespace xumexam;

namespace ItemEditing {

QString write(ClientDataSet &items, const ItemFields &fields, bool withPicture)
{
    const QString table = items.table() ? items.table()->name : QString();
    // An empty result means that every text fits. The table's name selects the widths, and each
    // entry pairs a column with the caption and the text to check.
    QString problem =
        FieldWidths::overLong(table, {{QStringLiteral("question"), QStringLiteral("題目"), fields.question},
                                      {QStringLiteral("choicea"), QStringLiteral("A"), fields.choicea},
                                      {QStringLiteral("choiceb"), QStringLiteral("B"), fields.choiceb},
                                      {QStringLiteral("choicec"), QStringLiteral("C"), fields.choicec},
                                      {QStringLiteral("choiced"), QStringLiteral("D"), fields.choiced},
                                      {QStringLiteral("Answer"), QStringLiteral("答案"), fields.answer},
                                      {QStringLiteral("Category"), QStringLiteral("類別"), fields.category}});
    if (!problem.isEmpty())
        return problem;
    // Stays a null QVariant when the box is blank, so a blank score is stored as no value and not
    // as 0.
    QVariant score;
    if (!Trim(fields.score).isEmpty()) {
        bool isNumber = false;
        score = Trim(fields.score).toDouble(&isNumber);
        if (!isNumber)
            return QStringLiteral("配分須為數字!");
    }
    QVariant isimage;
    if (withPicture) {
        // Blank counts as valid and leaves isimage null. For example, "12" gives 12, while "1.5"
        // fails toInt() and is refused.
        bool isNumber = Trim(fields.isimage).isEmpty();
        if (!isNumber)
            isimage = Trim(fields.isimage).toInt(&isNumber);
        if (!isNumber)
            return QStringLiteral("圖片編號須為整數!");
    }
    // Only a row in Browse state needs edit(); one already being edited or inserted is written as
    // it is. This follows all the checks, so a refused text never starts an edit.
    if (items.isEmpty())
        items.append();
    else if (items.state() == ClientDataSet::State::Browse)
        items.edit();
    items.setValue(QStringLiteral("question"), fields.question);
    items.setValue(QStringLiteral("choicea"), fields.choicea);
    items.setValue(QStringLiteral("choiceb"), fields.choiceb);
    items.setValue(QStringLiteral("choicec"), fields.choicec);
    items.setValue(QStringLiteral("choiced"), fields.choiced);
    items.setValue(QStringLiteral("Answer"), fields.answer);
    items.setValue(QStringLiteral("Category"), fields.category);
    items.setValue(QStringLiteral("score"), score);
    if (withPicture)
        items.setValue(QStringLiteral("isimage"), isimage);
    if (!items.post())
        return QStringLiteral("資料無法存入: %1").arg(items.lastError());
    return {};
}

ItemFields read(const ClientDataSet &items)
{
    if (!items.isActive() || items.isEmpty())
        return {};
    // The values below follow the declaration order of ItemFields, because the aggregate is filled
    // by position. Score and isimage come untrimmed; write() trims them before converting.
    const auto text = [&items](const char *field) { return Trim(items.text(QString::fromLatin1(field))); };
    return {text("question"),
            text("choicea"),
            text("choiceb"),
            text("choicec"),
            text("choiced"),
            text("Answer"),
            text("Category"),
            items.text(QStringLiteral("score")),
            items.text(QStringLiteral("isimage"))};
}

} // namespace ItemEditing
