/*
 * Turns a finished session into a HandInPaper and carries that copy through the score lists, the
 * server rows and the checked paper. collect fills the copy and, for a candidate, freezes the
 * answers before it reads the keys. upload hands the same freezing step to HandInUpload, so keys
 * that could not be read at first can still arrive at a later try.
 */
#include "PaperHandIn.h"

#include "ClientModuleUnit1.h"
#include "CopyDrives.h"
#include "DataSetSteps.h"
#include "PaperParts.h"
#include "RehearsalExam.h"
#include "ScoreLists.h"
#include "settings/Settings.h"
#include "statements/AuthoringStatements.h"
#include "text/CodePage.h"
#include "text/TextFile.h"
#include "text/TextLines.h"
#include "TServerMethods1Client.h"

#include <QCborMap>
#include <QHash>

using namespace xumexam;

namespace {

QList<double> numbers(const QStringList &texts)
{
    // Text that is no number becomes 0 rather than being dropped, so each value keeps the position
    // of its blank.
    QList<double> values;
    for (const QString &text : texts)
        values << text.toDouble();
    return values;
}

} // namespace

// False at the first step that fails, possibly with the choice keys already filled in; a repeat
// sends the answers again and reads both sets anew. The caller keeps keysMissing in step with the
// result.
bool PaperHandIn::freezeAndReadKeys(HandInPaper *paper)
{
    TCM1 &module = m_context.module;
    // Choices are keyed by item id, blanks by their position counted from 1, the same way idseq
    // counts them below.
    QCborMap choices, blanks;
    for (int i = 0; i < paper->items.size(); ++i)
        choices.insert(paper->items.at(i).id, paper->answers.value(i));
    if (paper->hasFill) {
        for (int k = 0; k < paper->answerLines.size(); ++k)
            blanks.insert(k + 1, paper->answerLines.at(k));
    }
    // Starts false because the call can succeed while the server itself declines; no key is read
    // unless both say yes.
    bool ok = false;
    if (!module.SQLConnection1->setConnected(true) ||
        !TServerMethods1Client(module.SQLConnection1).HandIn(module.Examid, choices, blanks, &ok) || !ok)
        return false;
    QString failure;
    if (paper->hasChoice) {
        ClientDataSet keys(QStringLiteral("CDSHandInKeys"), QStringLiteral("ExamitemProvider"));
        keys.setConnection(module.SQLConnection1);
        if (!DataSetSteps::openWith(keys, QLatin1String(statements::ExamitemOfExam), {module.Examid},
                                    &failure))
            return false;
        // The rows need not come in the order drawn for this paper, so keys are matched by item id
        // and not by position.
        QHash<int, QString> byItem;
        for (keys.first(); !keys.eof(); keys.next())
            byItem.insert(keys.integer(QStringLiteral("id")), keys.text(QStringLiteral("Answer")));
        for (auto &item : paper->items) {
            if (byItem.contains(item.id))
                item.key = byItem.value(item.id);
        }
    }
    if (paper->hasFill) {
        ClientDataSet keys(QStringLiteral("CDSHandInBlanks"), QStringLiteral("DSPExamFill"));
        keys.setConnection(module.SQLConnection1);
        if (!DataSetSteps::openWith(keys, QLatin1String(statements::ExamFillOfExam), {module.Examid},
                                    &failure))
            return false;
        for (keys.first(); !keys.eof(); keys.next()) {
            // idseq counts from 1: idseq 3 fills fillKeys[2]. A row outside the list, such as
            // idseq 0 giving -1, is passed over.
            const int k = keys.integer(QStringLiteral("idseq")) - 1;
            if (k >= 0 && k < paper->fillKeys.size())
                paper->fillKeys[k] = keys.text(QStringLiteral("FillAns"));
        }
    }
    return true;
}

// The freeze comes last because it works on what is copied before it: the items, the answers, the
// blank lines and the size of fillKeys.
HandInPaper PaperHandIn::collect(const ExamPaper &paper, const ExamElapsed &elapsed)
{
    const TCM1 &module = m_context.module;
    const PaperParts parts = PaperParts::ofSession(module);
    HandInPaper handIn;
    // A choice part without items counts as no choice part, so neither a choice list nor a key
    // query follows from it.
    handIn.hasChoice = parts.choice && !paper.Items.isEmpty();
    handIn.hasFill = parts.fill;
    handIn.hasEssay = parts.essay;
    if (handIn.hasChoice) {
        handIn.items = paper.Items;
        handIn.answers = paper.answersInOrder();
    }
    handIn.fillOpened = paper.FillCheck;
    handIn.passage = paper.FillPassage;
    handIn.fillKeys = paper.AnsList;
    handIn.fillTyped = paper.SFillAns;
    handIn.fillPoints = numbers(paper.ScoreList);
    handIn.answerLines = paper.FillLines;
    handIn.essayOpened = paper.AnsCheck;
    handIn.essayAnswers = paper.QAnswerList;
    handIn.essayOverview = paper.Overview;
    handIn.examMinute = elapsed.ExamMinute;
    handIn.elapsedMinutes = elapsed.ExamMin;
    handIn.elapsedSeconds = elapsed.ExamSec;
    handIn.examType = module.ExamType;
    // Only a candidate's paper comes without its keys.
    if (module.UserRole == 1)
        handIn.keysMissing = !freezeAndReadKeys(&handIn);
    return handIn;
}

QString PaperHandIn::saveScoreLists(const HandInPaper &paper, bool temporary)
{
    const TCM1 &module = m_context.module;
    const QString failed = QStringLiteral("本機 - 成績核分計算寫入資料異常，請試務人員協助處理!");
    const CodePage codePage(m_context.settings.ansiCodePage());
    if (!codePage.isValid())
        return failed;
    CopyDrives drives(m_context);
    // Each write stands before "&& written", so a failed first list does not keep the second from
    // being tried, while one failure is enough for the message.
    bool written = true;
    const auto save = [&](const QString &name, const QStringList &lines) {
        const QByteArray bytes = codePage.fromUnicode(TextLines::join(lines, LineEnding::CrLf));
        // The copies go only with a fill-in part, as the exam office collects them.
        if (paper.hasFill) {
            written = drives.write(name, bytes) && written;
        } else {
            const QString path = m_context.settings.workingFolder().filePath(name);
            // An empty path means the working folder gave no usable file name; it counts as a
            // failed write.
            written = !path.isEmpty() && TextFile::writeBytes(path, bytes) && written;
        }
    };
    if (paper.hasChoice)
        save(ScoreLists::choiceName(module.UserID, temporary),
             ScoreLists::choiceLines(module, paper.keys(), paper.answers, paper.points()));
    if (paper.hasFill)
        save(ScoreLists::fillName(module.UserID, temporary),
             ScoreLists::fillLines(module, paper.fillKeys, paper.fillTyped, paper.fillPoints));
    return written ? QString() : failed;
}

// The paper is taken by value: the upload may fill in missing keys, and the checked paper below is
// then written from that same copy while the caller's stays as it was.
PaperHandIn::Uploaded PaperHandIn::upload(HandInPaper paper, const CheckedPaper::Times &times,
                                          bool withCheckedPaper)
{
    Uploaded uploaded;
    uploaded.result = HandInUpload(m_context, m_pause)
                          .upload(&paper, &uploaded.choice, &uploaded.fill,
                                  [this](HandInPaper *missing) { return freezeAndReadKeys(missing); });
    // The checked paper is written only once the rows are stored. If it fails, the whole step
    // reports Failed although the rows are there, and a repeat replaces them.
    if (uploaded.result.step == HandInUpload::Uploaded && withCheckedPaper &&
        !CheckedPaper(m_context).write(paper, uploaded.choice, uploaded.fill, times))
        uploaded.result = {HandInUpload::Failed,
                           QStringLiteral("伺服器 - 成績上傳異常，請試務人員協助處理!")};
    uploaded.panel = HandInScoring::resultPanel(paper.hasChoice, paper.hasFill, uploaded.choice.total,
                                                uploaded.fill.total, offersCheck());
    return uploaded;
}

bool PaperHandIn::offersCheck() const
{
    const TCM1 &module = m_context.module;
    return module.UserRole == 1 && module.isCheck == 1 && module.Examid != RehearsalExam::Examid;
}
