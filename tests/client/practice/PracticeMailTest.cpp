/*
 * Checks a practice and mails the saved paper through a real send, then compares what the mail
 * account received with the file on disk. The address comes from the student's data or, when there
 * is none, from a callback that the test passes to send(). That callback stands in for the input
 * box, so a test can count the questions or fail on the first one.
 */
#include "PracticeMail.h"
#include "PracticeFixture.h"
#include "PracticeSelection.h"
#include "PracticeSession.h"
#include "ServerMailAccount.h"

#include <gtest/gtest.h>
#include <QFile>

namespace xumexam::test {
namespace {

class PracticeMailTest : public PracticeFixture
{
protected:
    void SetUp() override
    {
        PracticeFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Needs CM1->UserID, which is known once the base SetUp has signed the student in.
        storeStudentsAddress(CM1->UserEmail);
    }
    QStringList serverArguments() const override { return mail.serverArguments(); }

    // A checked practice of two items; the saved paper's path.
    QString checkPractice()
    {
        // Two items with key A, of which the first is answered and the second left open. The
        // expectations here are not fatal, so callers check that the path is not empty.
        addItems(numberedItems(2));
        PracticeSelection selection(context());
        EXPECT_EQ(selection.drawChosen(112, "藥理學", "第1試").step, PracticeSelection::Drawn);
        PracticeSession session(context());
        EXPECT_TRUE(session.begin());
        session.goTo(0);
        session.answer("A");
        return session.check().paperPath;
    }

    static QString noAddress(const QString &, const QString &, const QString &)
    {
        ADD_FAILURE() << "an address was asked for";
        return PracticeMail::AddressPreset;
    }

    // Built with the test object, before SetUp runs, so its arguments are ready when the server
    // starts. It is mutable because serverArguments() is const.
    mutable ServerMailAccount mail;
};

TEST_P(PracticeMailTest, TheCheckedPaperArrivesAttachedAsSavedUnderItsSubject)
{
    const QString paper = checkPractice();
    ASSERT_FALSE(paper.isEmpty());
    QFile saved(paper);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray savedBytes = saved.readAll();

    const PracticeMail::Result sent = PracticeMail(context()).send(noAddress);
    ASSERT_EQ(sent.step, PracticeMail::Sent) << sent.message.toStdString();
    EXPECT_EQ(sent.message, QStringLiteral("考卷已成功 Email 送出!"));
    const QVector<ReceivedMail> received = mail.received();
    ASSERT_EQ(received.size(), 1);
    const ReceivedMail &message = received.first();
    EXPECT_EQ(message.recipients, QStringList{"s4100004@cl.edu.tw"});
    EXPECT_EQ(message.subject, QStringLiteral("電腦國考練習測驗核對通知 (藥理學-112 第1試)"));
    EXPECT_TRUE(message.contentType.startsWith("multipart/mixed")) << message.contentType.toStdString();
    ASSERT_EQ(message.parts.size(), 2);
    EXPECT_EQ(message.parts[0].contentType, QStringLiteral("text/html"));
    const QString body = message.parts[0].text;
    for (const char *line :
         {"林佳穎 同學你好: ", "附件為你的 藥理學-112 第1試 國考練習考試核對試卷電子檔，請查收!",
          "並祝考試順利!", "澄嵐大電腦測驗系統", "發送日期: 2024/02/01 09:0"})
        EXPECT_TRUE(body.contains(QString::fromUtf8(line))) << line << "\n" << body.toStdString();
    // QString::count also counts overlapping matches, so each rule must be exactly 45 signs long:
    // one of 46 would count twice by itself.
    EXPECT_EQ(body.count(QString(45, '=')), 2);
    EXPECT_EQ(message.parts[1].fileName, QStringLiteral("4100004ExamPaper.pdf"));
    EXPECT_EQ(message.parts[1].transferEncoding.toLower(), QStringLiteral("base64"));
    EXPECT_EQ(message.parts[1].data, savedBytes);
}

TEST_P(PracticeMailTest, AMissingPaperFailsAndAnAddressIsAskedForOnlyWhenTheStudentHasNone)
{
    PracticeMail practiceMail(context());
    // Nothing has been checked yet, so there is no paper to attach; the send must fail without
    // asking for an address and without mailing.
    const PracticeMail::Result missing = practiceMail.send(noAddress);
    EXPECT_EQ(missing.step, PracticeMail::Failed);
    EXPECT_EQ(missing.message, QStringLiteral("系統發送Email通知出現錯誤!"));
    EXPECT_TRUE(mail.received().isEmpty());

    ASSERT_FALSE(checkPractice().isEmpty());
    // The address is held in CM1 and in the server's row, and both are emptied so that the student
    // has none in either place.
    CM1->UserEmail.clear();
    storeStudentsAddress({});
    // The first send takes the untouched preset and stops after one question. The second takes the
    // preset with blanks around it, asks again and gets a typed address, which makes three
    // questions in total.
    QStringList answers = {"YourEmailAddress", " YourEmailAddress ", "typed@cl.edu.tw"};
    int asked = 0;
    const auto ask = [&](const QString &caption, const QString &prompt, const QString &preset) {
        EXPECT_EQ(caption, QStringLiteral("Input Email"));
        EXPECT_EQ(prompt, QStringLiteral("請輸入有效的Email"));
        EXPECT_EQ(preset, QStringLiteral("YourEmailAddress"));
        return answers.value(asked++);
    };
    // The preset left as it is ends the mail without a word.
    const PracticeMail::Result left = practiceMail.send(ask);
    EXPECT_EQ(left.step, PracticeMail::NotSent);
    EXPECT_TRUE(left.message.isEmpty());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(practiceMail.send(ask).step, PracticeMail::Sent);
    EXPECT_EQ(asked, 3);
    ASSERT_EQ(mail.received().size(), 1);
    EXPECT_EQ(mail.received().first().recipients, QStringList{"typed@cl.edu.tw"});
    // The typed address is the student's from now on; no other address is ever mailed to.
    EXPECT_EQ(serverTexts("ExamUserProvider", "Select * from ExamUser where userid = :Q1", "email",
                          {{"Q1", CM1->UserID}}),
              QStringList{"typed@cl.edu.tw"});
}

XUMEXAM_ON_BOTH_BACKENDS(PracticeMailTest);

} // namespace
} // namespace xumexam::test
