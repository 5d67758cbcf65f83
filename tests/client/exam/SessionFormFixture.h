#pragma once

#include "PaperFixture.h"
#include "UniAnsStatus.h"
#include "UniFExam.h"

#include <memory>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QTimer>

namespace xumexam::test {

// The session form on the attempt the fixture prepared, shown offscreen, with the program's one
// answer sheet beside it.
class SessionFormFixture : public PaperFixture
{
protected:
    void SetUp() override
    {
        PaperFixture::SetUp();
        sheet = std::make_unique<TFAnswer>();
        FAnswer = sheet.get();
    }

    void TearDown() override
    {
        form.reset();
        FAnswer = nullptr;
        sheet.reset();
        PaperFixture::TearDown();
    }

    // Its clock ticks only when a test calls Timer1Timer.
    void openForm(bool rehearsal = false)
    {
        form = std::make_unique<TFQuestion>(rehearsal);
        form->show();
        form->Timer1->stop();
    }

    // The candidate clicks a letter ("A" to "D") of the answer selector.
    void choose(const QString &letter)
    {
        form->RadioGroup2->button(PaperNavigation::answerIndex(letter))->click();
    }

    // The rows of a backup or hand-in table of this exam on the server, in the order written.
    QStringList serverRows(const char *provider, const QString &table, const char *field, const char *order)
    {
        return serverTexts(provider,
                           QStringLiteral("Select * from %1 where Examid = :Q1 order by %2")
                               .arg(table, QString::fromLatin1(order)),
                           field, {{"Q1", CM1->Examid}});
    }

    QByteArray workingFileBytes(const QString &name) const
    {
        QFile file(workingFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TFAnswer> sheet;
    std::unique_ptr<TFQuestion> form;
};

} // namespace xumexam::test
