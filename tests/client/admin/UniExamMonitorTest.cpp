/*
 * Drives the monitoring dialog without a user: button and timer handlers are called directly,
 * password prompts get their answers from a queue filled beforehand, and the grid is read back
 * through its model. The form reads the server on another thread from the moment it is built, so
 * the tests wait for refresh() before they look at a cell, and again after an act that starts a
 * new read. SetUp prepares one exam with three candidates, two of whom have entered.
 */
#include "UniExamMonitor.h"
#include "AccessibleNameCheck.h"
#include "AdminFixture.h"
#include "dialogs/ModalInterceptor.h"
#include "ExamGridModel.h"
#include "MonitorGridModel.h"
#include "MonitorRefresh.h"
#include "ScreenFitCheck.h"
#include "UniManage.h"

#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// An exam office user watching today's 08:50 exam, on a server whose clock reads 09:00.
class UniExamMonitorTest : public AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be looked for here before the server and the environment are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        signIn(QStringLiteral("4001"), 4);
        environment->workstation().setCurrentDateTime(onDay(0, 9, 0));
        examid = addExam(onDay(0, 8, 50));
        QVector<QVariantMap> enrolment, users;
        for (const char *id : {"5001", "5002", "5003"}) {
            enrolment << row({{"syear", "112"}, {"sem", "2"}, {"seqno", "1001"}, {"userid", id}});
            users << row({{"userid", id}, {"username", QStringLiteral("考生") + id}, {"usertype", "1"}});
        }
        insertRows("ExamCourseUserProvider", enrolment);
        insertRows("ExamUserProvider", users);
        insertRows("DSPExamLog", {row({{"Examid", examid}, {"Userid", 5001}, {"logdate", onDay(0, 8, 51)}}),
                                  row({{"Examid", examid}, {"Userid", 5003}, {"logdate", onDay(0, 8, 52)}})});
        insertRows("DSPExamBackupChoice", {row({{"Examid", examid},
                                                {"Userid", "5001"},
                                                {"Id", 1},
                                                {"Sequ", 1},
                                                {"Ans", "A"},
                                                {"Examtime", onDay(0, 8, 53)}})});
    }

    // One tick of the timer, with the read it starts waited for.
    static void tick(TFExamMonitor &form)
    {
        form.Timer1Timer();
        ASSERT_TRUE(form.refresh()->wait(30000));
    }

    static QString cell(TFExamMonitor &form, const QString &userid, int column, int role = Qt::DisplayRole)
    {
        const int row = int(form.shownIds().indexOf(userid));
        return row < 0 ? QStringLiteral("<none>")
                       : form.DBGrid1->model()->index(row, column).data(role).toString();
    }

    int examid = 0;
};

TEST_P(UniExamMonitorTest, TheViewRefreshesOffTheInterfaceThreadAndSortsAndFilters)
{
    TFExamMonitor form(examid);
    // The first read is under way on its own thread as the form opens: the form is there to use.
    EXPECT_TRUE(form.refresh()->isRunning());
    form.show();
    EXPECT_EQ(unnamedControls(form), QStringList());
    ASSERT_TRUE(form.refresh()->wait(30000));
    expectFitsScreen(form, ScreenSize::Menu, "the grid");
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("未登入 1  作答中 2  已交卷 0  缺考 0")))
        << form.windowTitle().toStdString();
    EXPECT_EQ(cell(form, QStringLiteral("5002"), MonitorGridModel::State), QStringLiteral("未登入"));
    EXPECT_EQ(cell(form, QStringLiteral("5001"), MonitorGridModel::LastBackup), QStringLiteral("08:53:00"));
    // 5001 saved last at 08:53, seven minutes before the clock, which is late and shown in red.
    // The colour is a brush, so it is taken from the model here and not through cell(), which
    // returns text.
    EXPECT_EQ(form.DBGrid1->model()
                  ->index(int(form.shownIds().indexOf(QStringLiteral("5001"))), MonitorGridModel::LastBackup)
                  .data(Qt::ForegroundRole)
                  .value<QBrush>()
                  .color(),
              QColor(Qt::red));

    // Entries are 08:52 for 5003, 08:51 for 5001 and none for 5002, who comes last in descending
    // order.
    form.DBGrid1->sortByColumn(MonitorGridModel::Entry, Qt::DescendingOrder);
    EXPECT_EQ(form.shownIds(), (QStringList{"5003", "5001", "5002"}));
    form.DBGrid1->sortByColumn(MonitorGridModel::State, Qt::AscendingOrder);
    EXPECT_EQ(form.shownIds().first(), QStringLiteral("5002"));
    form.Edit1->setText(QStringLiteral("5003"));
    EXPECT_EQ(form.shownIds(), QStringList{"5003"});
    // A refresh keeps the filter and the order.
    insertRows("ExamScoreProvider", {row({{"Examid", examid}, {"Userid", "5003"}, {"ExamCategory", 1}})});
    tick(form);
    EXPECT_EQ(cell(form, QStringLiteral("5003"), MonitorGridModel::State), QStringLiteral("已交卷"));
    // The title counts all three candidates although the filter shows one row: 5003 has moved from
    // answering to handed in.
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("未登入 1  作答中 1  已交卷 1  缺考 0")));
}

TEST_P(UniExamMonitorTest, TheProctorExtendsAndReopensFromARow)
{
    const QString key = QString::number(examidkeyOf(examid));
    TFExamMonitor form(examid);
    form.show();
    ASSERT_TRUE(form.refresh()->wait(30000));
    form.DBGrid1->selectRow(int(form.shownIds().indexOf(QStringLiteral("5001"))));

    // Answers are queued before the click, because the prompts come up inside it. The wrong
    // password leads to a second prompt within the same click.
    dialogs->answerText(QStringLiteral("not-the-password"));
    dialogs->answerText(QStringLiteral("proctor-77"));
    form.BitBtn2Click();
    ASSERT_TRUE(form.PanelDelay->isVisibleTo(&form));
    expectFitsScreen(form, ScreenSize::Menu, "the extension");
    EXPECT_TRUE(dialogs->shown().at(0).masked);
    EXPECT_EQ(form.EditDelayExamid->text(), QString::number(examid));
    EXPECT_EQ(form.EditDelayUserid->text(), QStringLiteral("5001"));
    form.MEditDelayCode->setText(QStringLiteral("111111"));
    form.EditDelayMinutes->setText(QStringLiteral("10"));
    form.BitBtn5Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("資料有誤!")) << dialogs->texts().last().toStdString();
    EXPECT_TRUE(form.PanelDelay->isVisibleTo(&form));
    form.MEditDelayCode->setText(key);
    form.BitBtn5Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("資料新增/修改成功!"));
    EXPECT_FALSE(form.PanelDelay->isVisibleTo(&form));
    // The successful grant started a read of its own; without this wait the old cells could be
    // compared. 50 minutes of paper, less 10 gone, plus 10 granted, leaves 50.
    ASSERT_TRUE(form.refresh()->wait(30000));
    EXPECT_EQ(cell(form, QStringLiteral("5001"), MonitorGridModel::Extension), QStringLiteral("10"));
    EXPECT_EQ(cell(form, QStringLiteral("5001"), MonitorGridModel::MinutesLeft), QStringLiteral("50"));

    // The re-entry: the entry record goes, the candidate may enter again.
    dialogs->answerText(QStringLiteral("****"));
    // The password accepted for the extension doesn't open this panel: with **** as the answer it
    // stays closed, and the right one has to be given again.
    form.BitBtn3Click();
    EXPECT_FALSE(form.PanelDeleteLog->isVisibleTo(&form));
    dialogs->answerText(QStringLiteral("proctor-77"));
    form.BitBtn3Click();
    ASSERT_TRUE(form.PanelDeleteLog->isVisibleTo(&form));
    form.MEditDelCode->setText(key);
    form.BitBtn7Click();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("考生登入試卷編號: %1 紀錄已刪除").arg(examid));
    ASSERT_TRUE(form.refresh()->wait(30000));
    // Back to not entered rather than absent, since at 09:00 an exam begun at 08:50 still takes
    // entries.
    EXPECT_EQ(cell(form, QStringLiteral("5001"), MonitorGridModel::State), QStringLiteral("未登入"));
}

TEST_P(UniExamMonitorTest, TheSettingsFormOpensItForAnExamOfToday)
{
    addExam(onDay(1, 9, 0));
    CM1->UserRole = 4;
    TFManage settings;
    settings.show();
    ASSERT_TRUE(settings.BitBtn14->isVisible());
    QVector<int> opened;
    // Called with the modal dialogs that the clicks open. A failed ASSERT in here leaves the
    // lambda, not the test.
    const ModalInterceptor interceptor([&](QDialog &shown) {
        auto *monitor = qobject_cast<TFExamMonitor *>(&shown);
        ASSERT_NE(monitor, nullptr);
        opened << monitor->examid();
        EXPECT_EQ(monitor->ComboBox1->currentData().toInt(), monitor->examid());
    });
    for (int row = 0; row < settings.gridModel()->rowCount(); ++row) {
        settings.DBGrid1->setCurrentIndex(settings.gridModel()->index(row, 0));
        settings.BitBtn14Click();
    }
    EXPECT_EQ(opened, QVector<int>{examid}) << "tomorrow's exam is not watched yet";

    CM1->UserRole = 2;
    TFManage teachers;
    // isVisibleTo asks whether the button would show along with its form. This form isn't shown,
    // so isVisible would be false even for a button the role may use.
    EXPECT_FALSE(teachers.BitBtn14->isVisibleTo(&teachers));
}

XUMEXAM_ON_BOTH_BACKENDS(UniExamMonitorTest);

} // namespace
