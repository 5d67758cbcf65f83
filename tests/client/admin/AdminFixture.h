#pragma once

#include "../exam/ConsentFixture.h"
#include "dialogs/FormTestDialogs.h"

#include <QProcess>

namespace xumexam::test {

// Teacher 6001, the configured question-bank staff account, on a fresh server whose clock runs
// from 2024-02-01 09:00; the exams made by addExam are his.
class AdminFixture : public ConsentFixture
{
protected:
    void SetUp() override
    {
        startModule({}, {{QStringLiteral("office/bankCodeStaffAccount"), QStringLiteral("6001")},
                         {QStringLiteral("admin/institutionTitle"), QStringLiteral("澄嵐大學")}});
        if (IsSkipped() || HasFatalFailure())
            return;
        CM1->UserID = QStringLiteral("6001");
        CM1->UserName = QStringLiteral("王老師");
        CM1->UserRole = 2;
        dialogs = std::make_unique<FormTestDialogs>();
    }

    static QDateTime onDay(int days, int hour = 9, int minute = 0)
    {
        return QDateTime(QDate(2024, 2, 1).addDays(days), QTime(hour, minute));
    }

    QVariant examField(int examid, const char *field)
    {
        return serverColumn("XumexamidProvider", "Select * from XumExamid where examid = :Q1", field,
                            {{"Q1", examid}})
            .value(0);
    }

    // The pages of a PDF as pdftotext reads them; radicals the font draws come back as the
    // characters they stand for.
    static QStringList pdfPages(const QString &path)
    {
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        EXPECT_TRUE(reader.waitForFinished(30000)) << "pdftotext (poppler-utils) must be installed";
        QStringList pages = QString::fromUtf8(reader.readAllStandardOutput())
                                .normalized(QString::NormalizationForm_KC)
                                .split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
};

} // namespace xumexam::test
