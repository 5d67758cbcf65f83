/*
 * Opens real Qt message and input boxes and answers them from code, checking their titles,
 * captions and presets and what the caller gets back. A dialog call blocks in an event loop of its
 * own, so a test first queues its action with whenBoxShows and then makes the call. The action
 * runs inside that loop and has to close the box, or the call would not return.
 */
#include "dialogs/QtDialogs.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace xumexam;

namespace {

// Acts on the box once its exec() runs.
template <typename Box> void whenBoxShows(std::function<void(Box &box)> act)
{
    // A zero timer fires when an event loop next runs, which here is the one the box starts, so
    // the box is already the active modal widget.
    QTimer::singleShot(0, [act = std::move(act)] {
        // The cast gives null when a box of another type is open, and the check below reports
        // that.
        auto *box = qobject_cast<Box *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(*box);
    });
}

class QtDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The display name belongs to the whole process, so the old one is kept for TearDown to
        // put back.
        m_title = QApplication::applicationDisplayName();
        QApplication::setApplicationDisplayName(QStringLiteral("澄嵐大電腦線上測驗系統"));
    }
    void TearDown() override { QApplication::setApplicationDisplayName(m_title); }

    QtDialogs m_dialogs;
    QString m_title;
};

TEST_F(QtDialogsTest, MessagesAndQuestionsCarryTheApplicationTitle)
{
    whenBoxShows<QMessageBox>([](QMessageBox &box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("澄嵐大電腦線上測驗系統"));
        EXPECT_EQ(box.text(), QStringLiteral("資料有誤!"));
        box.button(QMessageBox::Ok)->click();
    });
    m_dialogs.showMessage(QStringLiteral("資料有誤!"));

    whenBoxShows<QMessageBox>([](QMessageBox &box) { box.button(QMessageBox::Yes)->click(); });
    EXPECT_EQ(m_dialogs.messageDlg(QStringLiteral("你確定?"), Dialogs::Confirmation), Dialogs::Yes);

    // Dismissing the question without pressing a button counts as No.
    whenBoxShows<QMessageBox>([](QMessageBox &box) { box.reject(); });
    EXPECT_EQ(m_dialogs.messageDlg(QStringLiteral("你確定?"), Dialogs::Confirmation), Dialogs::No);
}

// Qt's own buttons speak Traditional Chinese too, on a machine of any locale.
TEST_F(QtDialogsTest, StandardButtonsReadInChinese)
{
    whenBoxShows<QMessageBox>([](QMessageBox &box) {
        EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")))
            << box.button(QMessageBox::Yes)->text().toStdString();
        EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(m_dialogs.messageDlg(QStringLiteral("你確定?"), Dialogs::Confirmation), Dialogs::No);

    whenBoxShows<QInputDialog>([](QInputDialog &input) {
        QStringList captions;
        // The ampersand that marks a shortcut key is removed, as it could stand inside the caption
        // that is looked for.
        for (const QPushButton *button : input.findChildren<QPushButton *>())
            captions << button->text().remove(QLatin1Char('&'));
        EXPECT_TRUE(captions.filter(QStringLiteral("確定")).size() == 1) << captions.join(' ').toStdString();
        EXPECT_TRUE(captions.filter(QStringLiteral("取消")).size() == 1) << captions.join(' ').toStdString();
        input.reject();
    });
    m_dialogs.inputBox(QStringLiteral("學號輸入"), QStringLiteral("請輸入學生學號"), QStringLiteral("*"));
}

TEST_F(QtDialogsTest, InputBoxesShowThePresetMaskWhenAskedAndGiveItBackOnCancel)
{
    whenBoxShows<QInputDialog>([](QInputDialog &input) {
        EXPECT_EQ(input.windowTitle(), QStringLiteral("試務密碼驗證"));
        EXPECT_EQ(input.labelText(), QStringLiteral("請輸入試務密碼!"));
        EXPECT_EQ(input.textEchoMode(), QLineEdit::Password);
        EXPECT_EQ(input.textValue(), QStringLiteral("****"));
        input.setTextValue(QStringLiteral("proctor"));
        input.accept();
    });
    // Goes in as the preset that the box shows and comes back as the typed text. The last argument
    // of the call hides the input.
    QString password = QStringLiteral("****");
    EXPECT_TRUE(m_dialogs.inputQuery(QStringLiteral("試務密碼驗證"), QStringLiteral("請輸入試務密碼!"),
                                     password, true));
    EXPECT_EQ(password, QStringLiteral("proctor"));

    whenBoxShows<QInputDialog>([](QInputDialog &input) {
        EXPECT_EQ(input.textEchoMode(), QLineEdit::Normal);
        // This text has to be dropped: after a cancel, inputBox gives back its preset and not
        // s1001.
        input.setTextValue(QStringLiteral("s1001"));
        input.reject();
    });
    EXPECT_EQ(m_dialogs.inputBox(QStringLiteral("告訴我身份"), QStringLiteral("請輸入你的學/職號"),
                                 QStringLiteral("******")),
              QStringLiteral("******"));
}

} // namespace
