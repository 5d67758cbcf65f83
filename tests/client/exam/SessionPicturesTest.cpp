/*
 * Double-clicks picture numbers, media names and addresses in the texts of a paper and checks what
 * the session form opens for them. Pictures are put on the test server and their ids written into
 * the paper's text; a helper then selects such a piece of text and calls the form's handler, which
 * works from the selection. A fake browser stands in for the web view, so that addresses can be
 * checked without loading them.
 */
#include "ClientModuleUnit1.h"
#include "FakeWebView.h"
#include "MediaPanel.h"
#include "PaperFixture.h"
#include "PaperTextBox.h"
#include "PicturePanel.h"
#include "PictureRows.h"
#include "UniFExam.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Picture numbers and media named in the texts of a paper, double-clicked on the session form.
class SessionPicturesTest : public PaperFixture
{
protected:
    // The form goes first, while the fixture it works on is still there.
    void TearDown() override
    {
        form.reset();
        PaperFixture::TearDown();
    }

    // Stores a one-colour picture and returns the id the server gave it. Each call uses a new
    // imagecode (1, 2, ...), by which the new row is found again; if no row came back, the result
    // would be 0.
    int addPicture(const QColor &colour)
    {
        insertRows("ExamImageProvider",
                   {row({{"examid", 0}, {"imagecode", ++pictures}, {"image", bitmap(colour)}})});
        return serverColumn("ExamImageProvider", "Select * from Examimage where imagecode = :Q1", "id",
                            {{"Q1", pictures}})
            .value(0)
            .toInt();
    }

    void removePictureFromServer(int id)
    {
        // A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(
            client->execute("ExamImageProvider", "Delete from Examimage where id = :Q1", {{"Q1", id}}).ok());
    }

    // Selects the first occurrence of the text, as a real double-click would leave it selected,
    // and then calls the handler.
    void doubleClick(PaperTextBox *box, const QString &text, void (TFQuestion::*handler)())
    {
        ASSERT_TRUE(box->selectFirst(text)) << text.toStdString();
        (form.get()->*handler)();
    }

    void openForm()
    {
        form = std::make_unique<TFQuestion>(false);
        form->show();
    }

    // The order of these members matters: the scope refers to the browser, and the form, declared
    // last, is destroyed before both.
    FakeBrowser browser;
    FakeBrowserScope fakeBrowsers{browser};
    std::unique_ptr<TFQuestion> form;
    int pictures = 0;
};

TEST_P(SessionPicturesTest, AnItemPictureIsAskedForOnceAndShownBesideTheQuestion)
{
    const int id = addPicture(Qt::red);
    chooseExam({}, {{QStringLiteral("請看圖 %1 回答").arg(id)}});
    openForm();
    EXPECT_FALSE(form->ItemPicture->isVisible());
    ASSERT_TRUE(form->QuestionText->selectFirst(QString::number(id)));
    form->ItemTextDblClick(form->QuestionText);
    EXPECT_TRUE(form->ItemPicture->isVisible());
    EXPECT_FALSE(form->ItemPicture->picture().isNull());
    EXPECT_EQ(form->ItemPicture->caption(), QStringLiteral("圖片編號: %1").arg(id));
    EXPECT_EQ(CM1->Showimgid, id);

    // The second time comes from the saved file: the server is not asked again.
    removePictureFromServer(id);
    // Empties the panel, so that a picture found in it afterwards must have been loaded anew.
    form->ItemPicture->clearPicture();
    form->ItemTextDblClick(form->QuestionText);
    EXPECT_FALSE(form->ItemPicture->picture().isNull());
}

TEST_P(SessionPicturesTest, ThePassageOpensVideosWebPicturesAddressesAndPictures)
{
    const int id = addPicture(Qt::blue);
    // A paper with a fill-in part and no choice items; its passage holds one example of each kind
    // of link.
    chooseExam({false, true}, {},
               QStringLiteral("觀看影片 V15 後作答\n參考 p3 圖\n網址 https://exam.cl.edu.tw/a\n網址 "
                              "file:///etc/passwd\n見圖 %1")
                   .arg(id),
               {{1, "甲", 5}});
    openForm();
    const struct
    {
        const char *selection;
        const char *opened; // empty: nothing opened
    } media[] = {
        {"V15", "http://localhost:81/V15.mp4"},
        {"p3", "http://localhost:81/p3.jpg"},
        {"https://exam.cl.edu.tw/a", "https://exam.cl.edu.tw/a"},
    };
    // V15 becomes an mp4 address and p3 a jpg address on the local server, while a full https
    // address is opened as it stands.
    for (const auto &m : media) {
        doubleClick(form->Memo4, QString::fromLatin1(m.selection), &TFQuestion::Memo4DblClick);
        EXPECT_TRUE(form->Media->isVisible()) << m.selection;
        EXPECT_EQ(form->Media->address().toString(), QString::fromLatin1(m.opened));
    }
    // Three addresses, one browser: the panel reuses the one it has.
    EXPECT_EQ(browser.made, 1);

    // A file address is refused with a message, and the panel left open by the previous link is
    // hidden.
    doubleClick(form->Memo4, QStringLiteral("file:///etc/passwd"), &TFQuestion::Memo4DblClick);
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("網址連結格式設定不正確"));
    EXPECT_FALSE(form->Media->isVisible());

    doubleClick(form->Memo4, QString::number(id), &TFQuestion::Memo4DblClick);
    EXPECT_TRUE(form->FillPicture->isVisible());
    EXPECT_FALSE(form->FillPicture->picture().isNull());
}

TEST_P(SessionPicturesTest, AnEssayPictureIsRecordedOnce)
{
    const int id = addPicture(Qt::green);
    chooseExam({false, false, true}, {}, {}, {}, {{1, QStringLiteral("說明圖 %1").arg(id), 10}});
    openForm();
    form->EssayOverview->setPlainText(QStringLiteral("(1) 見圖 %1").arg(id));
    // The second click shows the picture again but must not add its id to AnsPicArray twice.
    for (int click = 0; click < 2; ++click)
        doubleClick(form->EssayOverview, QString::number(id), &TFQuestion::EssayOverviewDblClick);
    EXPECT_TRUE(form->EssayPicture->isVisible());
    EXPECT_EQ(std::count(CM1->AnsPicArray.begin(), CM1->AnsPicArray.end(), id), 1);
    doubleClick(form->EssayQuestion, QString::number(id), &TFQuestion::EssayQuestionDblClick);
    EXPECT_TRUE(form->EssayPicture->isVisible());
}

XUMEXAM_ON_BOTH_BACKENDS(SessionPicturesTest);

} // namespace
