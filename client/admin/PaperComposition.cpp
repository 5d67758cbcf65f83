/*
 * Builds a paper in m_document from the datasets of the shared module, starting at the current row
 * of CDSXumexamid. compose() clears what an earlier run left, then writes the header, the choice
 * items, the fill-in question and the essays in that order. Each question section opens its
 * dataset, adds up the scores for its heading, and only then writes its content. The first dataset
 * that cannot be opened ends the run with false, while a picture that cannot be fetched is just
 * left out.
 */
#include "PaperComposition.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "PaperVersion.h"
#include "PictureFetch.h"
#include "settings/Settings.h"
#include "statements/AdminStatements.h"
#include "statements/AuthoringStatements.h"
#include "text/NumberText.h"
#include "text/Trim.h"

using namespace xumexam;

namespace {

// Points as the item rows hold them: "2", "2.5".
QString points(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as "0.3", and a whole
    // number has no decimal point.
    return QString::number(value, 'g', 15);
}

} // namespace

// A section whose flag is not 1 is skipped and counts as success. After a failure the document
// still holds the sections written before it, so the result must be checked before document() is
// used.
bool PaperComposition::compose(QString *failure)
{
    TCM1 &module = m_context.module;
    const ClientDataSet &exam = *module.CDSXumexamid;
    m_examid = exam.integer(QStringLiteral("examid"));
    module.Examid = m_examid;
    module.ChoiceScore = 0;
    // Zero marks a slot without a picture; ids of the paper composed before would otherwise stay
    // in slots this one does not fill.
    module.FillPicArray.fill(0);
    module.AnsPicArray.fill(0);
    m_document = RichDocument();
    m_extraFiles.clear();

    writeHeader();
    if (exam.integer(QStringLiteral("ChoiceQuiz")) == 1 &&
        (!writeChoiceItems(failure) || !writeExtraPictures(ChoicePictures, failure)))
        return false;
    if (exam.integer(QStringLiteral("FillQuiz")) == 1 && !writeFillIn(failure))
        return false;
    return exam.integer(QStringLiteral("AnsQuiz")) != 1 || writeEssays(failure);
}

void PaperComposition::setFormat(bool bold, int size)
{
    m_document.setFormat({size, bold, Qt::black});
}

void PaperComposition::addPicture(const QImage &picture)
{
    m_document.addPicture(picture, QSize(PictureWidth, PictureHeight));
}

void PaperComposition::writeHeader()
{
    const ClientDataSet &exam = *m_context.module.CDSXumexamid;
    setFormat(true, 12);
    m_document.addText(QStringLiteral("澄嵐大學電腦測驗試卷     主負責教師: ") +
                       Trim(exam.text(QStringLiteral("teacher"))) + QStringLiteral("    試卷編號: ") +
                       QString::number(m_examid));
    m_document.addLineBreak();
    m_document.addText(QStringLiteral("學年度: ") + exam.text(QStringLiteral("examyear")) + QLatin1Char('-') +
                       exam.text(QStringLiteral("Semester")) + QStringLiteral("    考試類型: ") +
                       Trim(exam.text(QStringLiteral("examtype"))) + QStringLiteral("    科目: ") +
                       Trim(exam.text(QStringLiteral("coursename"))));
    m_document.addLineBreak();
    // The gaps after 學號 and 姓名 are for the candidate to fill in by hand.
    m_document.addText(
        QStringLiteral("學號:             姓名:           考試時間: ") +
        exam.value(QStringLiteral("examdate")).toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

bool PaperComposition::writeChoiceItems(QString *failure)
{
    TCM1 &module = m_context.module;
    ClientDataSet &items = *module.CDSExamitem;
    // Both statements take the exam id alone; a version changes the order only through the clause
    // appended to the text.
    const QString commandText =
        m_version == 0 ? QLatin1String(statements::ExamitemOfExamById)
                       : QLatin1String(statements::ExamitemOfExamThenVersionOrderForStaff) +
                             PaperVersion::orderClause(m_version).replace(QStringLiteral("order by"),
                                                                          QStringLiteral("ORDER BY"));
    if (!DataSetSteps::openWith(items, commandText, {m_examid}, failure))
        return false;
    // The heading with the total stands above the items, so the rows are walked once for the sum
    // and again from first() for the text.
    double total = 0;
    for (items.first(); !items.eof(); items.next())
        total += items.number(QStringLiteral("score"));
    // The heading keeps the bold 12 points set by writeHeader(); the change to 9 comes after it.
    m_document.addLineBreak();
    m_document.addText(
        QStringLiteral("選擇題試題: 配分 ") + NumberText::twoDecimals(total) +
        (m_version == 0 ? QStringLiteral(" 分") : QStringLiteral(" 分。版本: %1").arg(m_version)));
    m_document.addLineBreak();
    setFormat(false, 9);
    // The answer blank is five spaces wide in a numbered version and four in the default paper.
    const QString prefix = m_version == 0 ? QStringLiteral("(    )") : QStringLiteral("(     )");
    PictureFetch pictures(m_context);
    // One file name serves all the item pictures, so each save replaces the one before.
    const QString itemPicture =
        m_context.settings.workingFolder().filePath(Trim(module.UserID) + QStringLiteral("1.bmp"));
    int k = 0;
    for (items.first(); !items.eof(); items.next()) {
        const double score = items.number(QStringLiteral("score"));
        // Ends up equal to total, but stays in the module after this object is gone; compose() has
        // set it to 0.
        module.ChoiceScore += score;
        m_document.addText(prefix + QString::number(++k) + QStringLiteral(". ") +
                           Trim(items.text(QStringLiteral("question"))) + QStringLiteral("(編號: ") +
                           items.text(QStringLiteral("id")) + QStringLiteral("  配分: ") + points(score) +
                           QStringLiteral(" )"));
        m_document.addLineBreak();
        // Option "b" reads the field "choiceb" and prints as "(B). ".
        for (const char *option : {"a", "b", "c", "d"}) {
            m_document.addText(QStringLiteral("   (%1). ").arg(QString::fromLatin1(option).toUpper()) +
                               Trim(items.text(QStringLiteral("choice") + QLatin1String(option))));
            m_document.addLineBreak();
        }
        // The field holds the picture's id rather than a yes or no; 0 or less means the item has
        // none.
        const int isimage = items.integer(QStringLiteral("isimage"));
        if (isimage <= 0)
            continue;
        const QImage picture = pictures.fetch(isimage, PictureFetch::AtLeastOneRow, false);
        if (picture.isNull())
            continue;
        if (!itemPicture.isEmpty())
            picture.save(itemPicture, "BMP");
        addPicture(picture);
        m_document.addLineBreak();
    }
    return true;
}

// The value of kind is the category in the query. False means that the list of pictures could not
// be opened; an exam without extra pictures gives true.
bool PaperComposition::writeExtraPictures(PictureKind kind, QString *failure)
{
    TCM1 &module = m_context.module;
    ClientDataSet &rows = *module.CDSExamImage;
    if (!DataSetSteps::openWith(rows, QLatin1String(statements::ExamimageOfExamAndCategory),
                                {m_examid, int(kind)}, failure))
        return false;
    // The ids are copied out and the dataset closed first, so the loop below does not depend on
    // its cursor while it fetches.
    QList<int> ids;
    for (rows.first(); !rows.eof(); rows.next())
        ids << rows.integer(QStringLiteral("id"));
    rows.close();
    // The module keeps arrays for the fill-in and essay kinds only; choice pictures have none, and
    // so no upper limit either.
    std::array<int, 51> *placed = kind == FillPictures    ? &module.FillPicArray
                                  : kind == EssayPictures ? &module.AnsPicArray
                                                          : nullptr;
    // The arrays have 51 slots and slot 0 stays unused, so 50 ids fit. Of 60 ids the first 50 are
    // kept and the last of them lands in slot 50; without the cut the loop would write past the
    // end.
    if (placed && ids.size() > MaxExtraPictures)
        ids = ids.mid(0, MaxExtraPictures);
    if (kind == ChoicePictures && !ids.isEmpty()) {
        setFormat(true, 14);
        m_document.addText(QStringLiteral("選擇題額外圖片"));
        setFormat(false, 10);
        m_document.addLineBreak();
    }
    const QString caption = kind == ChoicePictures ? QStringLiteral("選擇題圖片: ")
                            : kind == FillPictures ? QStringLiteral("填充題圖片 ")
                                                   : QStringLiteral("問答題圖片 ");
    PictureFetch pictures(m_context, Trim(module.UserID));
    for (qsizetype n = 0; n < ids.size(); ++n) {
        const int id = ids.at(n);
        // The slot is filled before the fetch, so an id whose picture does not come is still in
        // the array, though not in m_extraFiles.
        if (placed)
            (*placed)[n + 1] = id;
        const QImage picture = pictures.fetch(id, PictureFetch::AtLeastOneRow);
        if (picture.isNull())
            continue;
        m_extraFiles << pictures.savedPath(id);
        addPicture(picture);
        m_document.addLineBreak();
        m_document.addText(caption + QString::number(id));
        m_document.addLineBreak();
    }
    if (kind == ChoicePictures && !ids.isEmpty())
        m_document.addLineBreak();
    return true;
}

// The passage and its keys belong to the exam's own year and semester, whichever the session is in.
bool PaperComposition::writeFillIn(QString *failure)
{
    TCM1 &module = m_context.module;
    const ClientDataSet &exam = *module.CDSXumexamid;
    // The order must match the parameters of both statements below: exam, year, semester.
    const QVariantList keys{m_examid, exam.integer(QStringLiteral("examyear")),
                            exam.integer(QStringLiteral("Semester"))};
    ClientDataSet &question = *module.CDSExamFillItem;
    ClientDataSet &blanks = *module.CDSExamFill;
    if (!DataSetSteps::openWith(question, QLatin1String(statements::ExamFillItemOfExamAndTerm), keys,
                                failure) ||
        !DataSetSteps::openWith(blanks, QLatin1String(statements::ExamFillOfExamAndTerm), keys, failure))
        return false;
    // Every blank adds an entry ending in " | ", so the finished line ends with a separator too.
    QString pointsText;
    double total = 0;
    for (blanks.first(); !blanks.eof(); blanks.next()) {
        const double score = blanks.number(QStringLiteral("Score"));
        total += score;
        pointsText += QStringLiteral("第 ") + blanks.text(QStringLiteral("idseq")) + QStringLiteral(" 題 [") +
                      NumberText::twoDecimals(score) + QStringLiteral(" 分] | ");
    }
    // Without a question row the passage is empty, but the heading, the points and the pictures
    // are still written.
    question.first();
    const QString passage = question.isEmpty() ? QString() : question.text(QStringLiteral("FillQuestion"));
    setFormat(true, 12);
    m_document.addLineBreak();
    m_document.addText(QStringLiteral("填充題試題: 配分計 ") + NumberText::twoDecimals(total) +
                       QStringLiteral(" 分"));
    setFormat(false, 12);
    m_document.addLineBreak();
    setFormat(false, 9);
    m_document.addText(pointsText);
    m_document.addLineBreak();
    m_document.addText(passage);
    m_document.addLineBreak();
    return writeExtraPictures(FillPictures, failure);
}

// Essay pictures follow after all the questions, not beside the question they belong to.
bool PaperComposition::writeEssays(QString *failure)
{
    ClientDataSet &essays = *m_context.module.CDSExamAns;
    if (!DataSetSteps::openWith(essays, QLatin1String(statements::ExamAnsOfExamByIdseq), {m_examid}, failure))
        return false;
    double total = 0;
    for (essays.first(); !essays.eof(); essays.next())
        total += essays.number(QStringLiteral("AnsScore"));
    setFormat(true, 12);
    m_document.addLineBreak();
    m_document.addText(QStringLiteral("問答題試題: 配分 ") + NumberText::twoDecimals(total) +
                       QStringLiteral(" 分"));
    setFormat(false, 9);
    for (essays.first(); !essays.eof(); essays.next()) {
        m_document.addLineBreak();
        // AnsQuiz is the question's text in this dataset; in the exam row the field of the same
        // name is the flag compose() tests.
        m_document.addText(essays.text(QStringLiteral("idseq")) + QStringLiteral(". ") +
                           essays.text(QStringLiteral("AnsQuiz")) + QStringLiteral(" (配分 ") +
                           points(essays.number(QStringLiteral("AnsScore"))) + QStringLiteral(" 分)"));
        m_document.addLineBreak();
    }
    m_document.addLineBreak();
    return writeExtraPictures(EssayPictures, failure);
}
