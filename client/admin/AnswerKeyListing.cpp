/*
 * Builds the text listing of an exam's answer keys once the user has confirmed the exam's number.
 * list takes the exam from the current row of CDSXumexamid, reads the choice keys and then the
 * fill-in keys through keysOf as far as the exam's flags ask for them, and lets keyLines number
 * and wrap each set. The keys are read through the module's shared data sets.
 */
#include "AnswerKeyListing.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/AdminStatements.h"
#include "statements/AuthoringStatements.h"
#include "text/Trim.h"

using namespace xumexam;

namespace {

constexpr int kKeysPerLine = 5;

// The trimmed field of every row; false when the rows could not be read or there are none.
bool keysOf(ClientDataSet &dataSet, const QString &commandText, int examid, const QString &field,
            QStringList *keys)
{
    QString failure;
    if (!DataSetSteps::openWith(dataSet, commandText, {examid}, &failure) || dataSet.isEmpty())
        return false;
    for (dataSet.first(); !dataSet.eof(); dataSet.next())
        *keys << Trim(dataSet.text(field));
    return true;
}

} // namespace

QStringList AnswerKeyListing::list(const Confirm &confirm)
{
    TCM1 &module = m_context.module;
    ClientDataSet &exam = *module.CDSXumexamid;
    if (!exam.isActive() || exam.isEmpty())
        return {};
    const int examid = exam.integer(QStringLiteral("examid"));
    if (!confirm(QStringLiteral("欲檢視答案之試卷編號為: %1 嗎?").arg(examid)))
        return {};
    const bool choice = exam.integer(QStringLiteral("ChoiceQuiz")) == 1;
    const bool fill = exam.integer(QStringLiteral("FillQuiz")) == 1;
    QStringList lines;
    if (choice) {
        QStringList keys;
        // A failed or empty read ends the listing here, so the fill-in keys are not tried either.
        if (!keysOf(*module.CDSExamitem, QLatin1String(statements::ExamitemOfExamByIdAsc), examid,
                    QStringLiteral("Answer"), &keys))
            return lines;
        lines << keyLines(QStringLiteral("選擇題答案"), keys);
    }
    if (fill) {
        QStringList keys;
        // When this read fails, the choice lines gathered so far are still returned.
        if (!keysOf(*module.CDSExamFill, QLatin1String(statements::ExamFillOfExamByIdseqAsc), examid,
                    QStringLiteral("FillAns"), &keys))
            return lines;
        lines << QString() << keyLines(QStringLiteral("填充題答案"), keys);
    }
    return lines;
}

QStringList AnswerKeyListing::keyLines(const QString &heading, const QStringList &keys)
{
    QStringList lines{heading};
    QString line;
    for (int k = 0; k < keys.size(); ++k) {
        line += QStringLiteral("%1. %2  ").arg(k + 1).arg(keys.at(k));
        if ((k + 1) % kKeysPerLine == 0) {
            lines << line;
            line.clear();
        }
    }
    // Seven keys give a line of five and a line of two; five keys give one full line and an empty
    // one.
    lines << line;
    return lines;
}
