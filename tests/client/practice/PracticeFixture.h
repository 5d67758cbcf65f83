/*
 * Prepares a signed-in student, a started server and helpers that fill the question bank for the
 * practice tests. SetUp starts the module with whatever settings and arguments the subclass
 * returns, then creates the scripted dialogs and signs the student in. Tests next insert courses
 * and items, draw a paper and read the outcome from CM1, from the working folder or through
 * external tools. CM1 is the shared state: the draw leaves its rows there and the helpers read
 * them back.
 */
#pragma once

#include "../exam/PictureRows.h"
#include "ClientModuleUnit1.h"
#include "dialogs/FormTestDialogs.h"

#include <QApplication>
#include <QProcess>

namespace xumexam::test {

// A student of a department on a fresh server with a practice bank seeded item by item, and
// scripted boxes that fail the test on any box nobody expected.
class PracticeFixture : public PictureFixture
{
protected:
    // The defaults make an item that the draw of 112, 藥理學, 第1試 finds, so a test sets just the
    // fields it is about. A picture of 0 stands for none.
    struct BankItem
    {
        QString question;
        QString answer = QStringLiteral("A");
        double score = 2;
        int picture = 0;
        QString detail;
        QString course = QStringLiteral("藥理學");
        QString type = QStringLiteral("第1試");
        int year = 112;
    };

    void SetUp() override
    {
        startModule(serverArguments(), clientSettings());
        // A fatal failure or a skip inside startModule leaves just that function, so it has to be
        // checked here before CM1 is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        dialogs = std::make_unique<FormTestDialogs>();
        beStudent(QStringLiteral("牙醫學系"));
    }

    void TearDown() override
    {
        // The dialogs are created after the module has started, so they are let go before the base
        // class takes it down.
        dialogs.reset();
        PictureFixture::TearDown();
    }

    // Called from SetUp and not from the constructor, so an override is reached and may use
    // members of the subclass.
    virtual QVariantMap clientSettings() const { return {}; }
    virtual QStringList serverArguments() const { return {}; }

    // The student's row as the server's mails read it.
    void storeStudentsAddress(const QString &email)
    {
        // The row is found by CM1->UserID, so the student must be signed in first. An empty
        // address is accepted and clears the stored one.
        const auto stored =
            client->apply(QStringLiteral("ExamUserProvider"),
                          {WireTestClient::modify({{QStringLiteral("userid"), CM1->UserID}},
                                                  {{QStringLiteral("username"), CM1->UserName},
                                                   {QStringLiteral("email"), email}})});
        ASSERT_TRUE(stored.ok() && stored.reply.committed) << stored.error.message.toStdString();
    }

    void beStudent(const QString &department)
    {
        // May be called again within a test to move the student to another department; do so
        // before building a PracticeSelection.
        signIn(QStringLiteral("4100004"), 1);
        CM1->UserName = QStringLiteral("林佳穎");
        CM1->Userdept = department;
        CM1->UserEmail = QStringLiteral("s4100004@cl.edu.tw");
        CM1->ExamYear = 112;
        CM1->ExamSemester = 2;
    }

    void addCourses(const QString &department, const QStringList &courses)
    {
        QVector<QVariantMap> rows;
        for (const QString &course : courses)
            rows << row({{"Dept", department}, {"ExamCourse", course}});
        insertRows("NaCourseProvider", rows);
    }

    void addItems(const QVector<BankItem> &items, const QString &department = QStringLiteral("牙醫學系"))
    {
        QVector<QVariantMap> rows;
        // The counters usedN and Wrongn start at 0, so what a test reads later is exactly what the
        // checks have added.
        for (const BankItem &item : items)
            rows << row({{"dept", department},
                         {"year", item.year},
                         {"course", item.course},
                         {"type", item.type},
                         {"Question", item.question},
                         {"ChoiceA", item.question + " 甲"},
                         {"ChoiceB", item.question + " 乙"},
                         {"ChoiceC", item.question + " 丙"},
                         {"ChoiceD", item.question + " 丁"},
                         {"Answer", item.answer},
                         {"Ansdetail", item.detail},
                         {"usedN", 0},
                         {"Wrongn", 0},
                         {"isimage", item.picture},
                         {"creatorid", 3100001},
                         {"score", item.score}});
        insertRows("NaExamProvider", rows);
    }

    // n items "題k" of the course, keys A.
    QVector<BankItem> numberedItems(int n, const QString &course = QStringLiteral("藥理學"))
    {
        QVector<BankItem> items;
        for (int k = 1; k <= n; ++k) {
            BankItem item;
            item.question = QStringLiteral("題%1").arg(k);
            item.course = course;
            items << item;
        }
        return items;
    }

    // The ids of the rows CM1.CDSNaExam holds, in order.
    QVector<int> drawnIds() const
    {
        // Walks the shared data set itself, so its current record changes; the last step puts it
        // back on the first row.
        QVector<int> ids;
        ClientDataSet &bank = *CM1->CDSNaExam;
        for (bank.first(); !bank.eof(); bank.next())
            ids << bank.integer("id");
        bank.first();
        return ids;
    }

    QString workingFile(const QString &name) const
    {
        return environment->settings().workingFolder().filePath(name);
    }

    // What a tool of poppler-utils or unrtf writes to its standard output.
    static QString toolOutput(const QString &program, const QStringList &arguments,
                              const QString &folder = {})
    {
        // A tool that is missing, runs over 30 seconds or exits with an error fails the test and
        // gives an empty string. The failure is not fatal, so the caller goes on with that empty
        // text.
        QProcess process;
        if (!folder.isEmpty())
            process.setWorkingDirectory(folder);
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            ADD_FAILURE() << program.toStdString()
                          << " failed: " << process.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
};

} // namespace xumexam::test
