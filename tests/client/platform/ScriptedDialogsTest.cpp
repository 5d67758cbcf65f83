#include "dialogs/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace xumexam;

namespace {

class ScriptedDialogsTest : public ::testing::Test
{
protected:
    ScriptedDialogs::FailureHandler collectFailures()
    {
        // The handler writes to the fixture, which outlives the dialogs made in a test body, so
        // reports sent from their destructors still have somewhere to go.
        return [this](const QString &message) { m_failures << message; };
    }

    QStringList m_failures;
};

TEST_F(ScriptedDialogsTest, AnswersInOrderAndRecordsEveryBox)
{
    ScriptedDialogs dialogs(collectFailures());
    // Four answers serve five boxes, since a plain message takes none: Yes goes to the first
    // question, s1001 to the input box, the cancel to the password query and No to the last
    // question.
    dialogs.answerYes();
    dialogs.answerText(QStringLiteral("s1001"));
    dialogs.answerCancel();
    dialogs.answerNo();

    ShowMessage(QStringLiteral("目前找不到資料"));
    EXPECT_EQ(MessageDlg(QStringLiteral("系統將傳送新密碼到你學校的Email信箱!"), Dialogs::Information),
              Dialogs::Yes);
    EXPECT_EQ(
        InputBox(QStringLiteral("告訴我身份"), QStringLiteral("請輸入你的學/職號"), QStringLiteral("******")),
        QStringLiteral("s1001"));
    QString password = QStringLiteral("****");
    EXPECT_FALSE(
        InputQuery(QStringLiteral("試務密碼驗證"), QStringLiteral("請輸入試務密碼!"), password, true));
    // A cancelled query leaves the caller's variable as it was.
    EXPECT_EQ(password, QStringLiteral("****"));
    EXPECT_EQ(MessageDlg(QStringLiteral("你確定要更改該科考試時間?")), Dialogs::No);

    const QVector<ScriptedDialogs::Shown> &shown = dialogs.shown();
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0].type, ScriptedDialogs::Message);
    EXPECT_EQ(shown[1].type, ScriptedDialogs::Question);
    EXPECT_EQ(shown[1].kind, Dialogs::Information);
    EXPECT_EQ(shown[2].type, ScriptedDialogs::Input);
    EXPECT_EQ(shown[2].caption, QStringLiteral("告訴我身份"));
    EXPECT_FALSE(shown[2].masked);
    EXPECT_TRUE(shown[3].masked);
    // For input boxes the recorded text is the prompt, not the caption.
    EXPECT_EQ(
        dialogs.texts(),
        QStringList({QStringLiteral("目前找不到資料"), QStringLiteral("系統將傳送新密碼到你學校的Email信箱!"),
                     QStringLiteral("請輸入你的學/職號"), QStringLiteral("請輸入試務密碼!"),
                     QStringLiteral("你確定要更改該科考試時間?")}));
    EXPECT_TRUE(m_failures.isEmpty()) << m_failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ScriptedDialogsTest, ReportsBoxesWithoutASuitableAnswerAndAnswersThemWithStop)
{
    {
        // The inner block matters: the third report, about the unused answer, comes when this
        // object is destroyed, so the list can be checked only afterwards.
        ScriptedDialogs dialogs(collectFailures());
        EXPECT_EQ(MessageDlg(QStringLiteral("你確定要刪除?")), Dialogs::No);
        // A Yes cannot answer an input box, so the box returns its preset and one failure is
        // reported. The Yes adds no further report, which keeps the total at three.
        dialogs.answerYes();
        EXPECT_EQ(InputBox(QStringLiteral("學號輸入"), QStringLiteral("請輸入學生學號"),
                           QStringLiteral("*********")),
                  QStringLiteral("*********"));
        dialogs.answerText(QStringLiteral("s2002"));
    }

    ASSERT_EQ(m_failures.size(), 3);
    EXPECT_TRUE(m_failures[0].contains(QStringLiteral("你確定要刪除?"))) << m_failures[0].toStdString();
    EXPECT_TRUE(m_failures[1].contains(QStringLiteral("請輸入學生學號"))) << m_failures[1].toStdString();
    EXPECT_TRUE(m_failures[2].contains(QStringLiteral("s2002"))) << m_failures[2].toStdString();
}

TEST_F(ScriptedDialogsTest, TheBoxesCurrentBeforeComeBack)
{
    ScriptedDialogs outer(collectFailures());
    {
        ScriptedDialogs inner(collectFailures());
        ShowMessage(QStringLiteral("inner"));
        // Boxes shown while the inner object is current are recorded there and not in the outer
        // one, whose own list later holds just its single message.
        EXPECT_EQ(inner.texts(), QStringList{QStringLiteral("inner")});
    }
    ShowMessage(QStringLiteral("outer"));
    EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("outer")});
}

} // namespace
