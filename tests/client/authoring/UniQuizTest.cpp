/*
 * Checks the essay question editor: writing questions in turn, uploading their pictures and
 * opening a picture from its number in the paper text. The exam and its one stored question are in
 * place before the form is activated, as the form starts from them. The running count and total
 * follow each save, and closing the form leaves the total in the shared module.
 */
#include "UniQuiz.h"
#include "AccessibleNameCheck.h"
#include "AuthoringFixture.h"
#include "dialogs/ModalInterceptor.h"
#include "PaperTextBox.h"
#include "PictureTool.h"

#include "../exam/PictureRows.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class UniQuizTest : public AuthoringFixture
{
};

TEST_P(UniQuizTest, QuestionsAreWrittenInTurnAndTheirPicturesUploadedAndOpened)
{
    const int examid = addExam(2100001, {{"AnsQuiz", 1}});
    // Stored with idseq 3 but expected as question 1, so questions are numbered by their place in
    // the list and not by idseq.
    insertRows("ExamAnsProvider",
               {row({{"examid", examid}, {"idseq", 3}, {"AnsQuiz", "舊題"}, {"AnsScore", 8}})});
    openExam(examid);
    TFQuiz form;
    form.show();
    form.FormActivate();
    EXPECT_EQ(unnamedControls(form), QStringList());
    EXPECT_EQ(form.Label2->text(), QStringLiteral("已編製問答題數 1 題  總分: 8"));
    EXPECT_EQ(form.chosenQuestion(), 1) << "the stored question is question 1";
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("舊題"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("8.00"));

    // Moving on stops at the last written question. A new one is started by choosing it in the
    // combo box, where index 1 is question 2.
    form.BitBtn2Click();
    EXPECT_EQ(form.chosenQuestion(), 1) << "question 2 is not written";
    form.ComboBox1->setCurrentIndex(1);
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
    form.Memo1->setPlainText(QStringLiteral("新題"));
    form.Edit1->setText(QStringLiteral("12"));
    // Saving question 2 moves on to question 3, the next unwritten one, so stepping back once must
    // bring up the text just saved.
    form.BitBtn3Click();
    EXPECT_EQ(form.chosenQuestion(), 3);
    EXPECT_EQ(form.Label2->text(), QStringLiteral("已編製問答題數 2 題"));
    EXPECT_TRUE(form.Memo2->toPlainText().contains(QStringLiteral("(2) 新題\n配分: 12 分")));
    form.BitBtn1Click();
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("新題"));
    form.BitBtn4Click();
    EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("資料已存檔更新!"));

    // Two clipboard pictures uploaded: two numbers on the recent-upload line.
    form.BitBtn6Click();
    // With an empty clipboard there is nothing to paste, and the panel has to say so instead of
    // keeping an old picture.
    QGuiApplication::clipboard()->clear();
    form.Panel1->ClipboardClick();
    EXPECT_EQ(dialogs->texts().value(1), QStringLiteral("加圖出現錯誤！"));
    QImage copied(64, 48, QImage::Format_RGB32);
    copied.fill(Qt::darkGreen);
    QList<int> ids;
    for (int i = 0; i < 2; ++i) {
        QGuiApplication::clipboard()->setImage(copied);
        form.Panel1->ClipboardClick();
        environment->workstation().advanceTicks(300);
        form.Panel1->UploadButton->click();
    }
    const QVariantList stored =
        serverColumn("ExamImageProvider", "Select * from ExamImage where examid = :Q1 order by id", "id",
                     {{"Q1", examid}});
    ASSERT_EQ(stored.size(), 2);
    // The ids are read in ascending order, which matches the order of the uploads, so the line
    // must list them the same way, each followed by a comma and a space.
    EXPECT_EQ(form.Edit4->text(),
              QStringLiteral("剛上傳圖片編號:%1, %2, ").arg(stored[0].toInt()).arg(stored[1].toInt()));

    QStringList viewed;
    const ModalInterceptor interceptor([&](QDialog &shown) { viewed << shown.metaObject()->className(); });
    form.Memo2->setPlainText(QStringLiteral("見圖 %1").arg(stored[1].toInt()));
    // The selected text decides what a double click does. The number opens the viewer, while the
    // word beside it opens nothing, so exactly one dialog is recorded for the two clicks.
    ASSERT_TRUE(form.Memo2->selectFirst(stored[1].toString()));
    form.PictureNumberDblClick(form.Memo2);
    ASSERT_TRUE(form.Memo2->selectFirst(QStringLiteral("見圖")));
    form.PictureNumberDblClick(form.Memo2);
    EXPECT_EQ(viewed, QStringList{"TFShowImg"});
    EXPECT_EQ(CM1->AnsPicArray[1], stored[1].toInt());

    form.BitBtn8->click();
    // The stored question's 8 points and the new one's 12 make 20.
    EXPECT_DOUBLE_EQ(CM1->ScoreA, 20.0);
}

XUMEXAM_ON_BOTH_BACKENDS(UniQuizTest);

} // namespace
