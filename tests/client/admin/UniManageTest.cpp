/*
 * Runs the exam settings form for two kinds of user: staff get a read-only listing they can narrow
 * to a day and print, teachers get rows they can sort, edit and open for their parts. Exams are
 * added to the server before the form is built, so that it lists them. The signed-in user and the
 * selected record live in the shared CM1, and the tests move that record to see labels and buttons
 * follow. Edits stay in CM1's data set until NavApplyClick sends them to the server.
 */
#include "UniManage.h"
#include "AccessibleNameCheck.h"
#include "AdminFixture.h"
#include "dialogs/ModalInterceptor.h"
#include "ExamGridModel.h"
#include "ScreenFitCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace xumexam;
using namespace xumexam::test;

namespace {

class UniManageTest : public AdminFixture
{
protected:
    // Finds the column by its heading, so the tests don't depend on column order. An unknown
    // caption is reported and gives an invalid index, whose data is empty, and the test goes on.
    QModelIndex cell(TFManage &form, int row, const char *caption)
    {
        ExamGridModel &grid = *form.gridModel();
        for (int column = 0; column < grid.columnCount(); ++column) {
            if (grid.headerData(column, Qt::Horizontal).toString() == QString::fromUtf8(caption))
                return grid.index(row, column);
        }
        ADD_FAILURE() << caption;
        return {};
    }

    QStringList column(TFManage &form, const char *caption)
    {
        QStringList values;
        for (int row = 0; row < form.gridModel()->rowCount(); ++row)
            values << cell(form, row, caption).data().toString().trimmed();
        return values;
    }
};

TEST_P(UniManageTest, StaffSeeTheComingDaysReadOnlyAndPrintThem)
{
    addExam(onDay(1, 10), {{"teacher", QStringLiteral("林老師")}});
    addExam(onDay(2));
    CM1->UserRole = 4;
    CM1->UserID = QStringLiteral("5100001");
    CM1->UserName = QStringLiteral("吳雅婷");
    TFManage form;
    // A maximised or full-screen window would not keep the size given next, so the state is
    // cleared first.
    form.setWindowState(Qt::WindowNoState);
    form.resize(ScreenSize::Menu);
    form.show();
    expectFitsScreen(form, ScreenSize::Menu, "the exam office's listing");
    EXPECT_EQ(unnamedControls(form), QStringList());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("試卷設定頁面 |  使用者: 吳雅婷  |   學/職號: 5100001"));
    EXPECT_FALSE(form.DBNavigator1->isVisible());
    EXPECT_FALSE(form.Panel1->isVisible());
    EXPECT_FALSE(form.BitBtn7->isEnabled());
    EXPECT_TRUE(form.BitBtn13->isVisible());
    EXPECT_FALSE(form.BitBtn8->isVisible());
    EXPECT_EQ(form.Label1->text(), QStringLiteral("共有 2 筆資料/目前在 1 筆!"));
    EXPECT_FALSE(form.gridModel()->flags(cell(form, 0, "考試時間(分)")) & Qt::ItemIsEditable);

    // Day 0 is 2024/02/01, so this picks the exam of onDay(1, 10) and leaves the other out.
    form.DateTimePicker3->setDate(QDate(2024, 2, 2));
    EXPECT_EQ(form.gridModel()->rowCount(), 1);
    EXPECT_TRUE(form.Panel2->isVisible());
    EXPECT_TRUE(
        form.Memo1->toPlainText().startsWith(QStringLiteral("2024/02/02 澄嵐大學電腦測驗各科試題資訊")));

    // The print dialog is Qt's own, and speaks Chinese as the form does.
    QTimer::singleShot(0, [] {
        // Runs inside the print dialog's own event loop, as choosePrinter below blocks until the
        // dialog closes. The reject at the end is what lets it return, with false.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QStringList captions;
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            captions << button->text();
        EXPECT_EQ(captions.filter(QStringLiteral("列印")).size(), 1) << captions.join(' ').toStdString();
        EXPECT_EQ(captions.filter(QStringLiteral("取消")).size(), 1) << captions.join(' ').toStdString();
        dialog->reject();
    });
    QPrinter asked;
    EXPECT_FALSE(form.choosePrinter(asked));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("day.pdf"));
    // Takes the place of the dialog: true means that a printer was chosen, and the PDF output
    // gives the test pages to read.
    form.choosePrinter = [&pdf](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    form.BitBtn13Click();
    EXPECT_EQ(dialogs->texts(), QStringList{"共有 1 科電腦測試試卷"});
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("命題老師: 林老師")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("2024/02/02")));

    form.BitBtn12Click();
    EXPECT_EQ(form.gridModel()->rowCount(), 2) << "the coming days again";
}

TEST_P(UniManageTest, TheTeachersRowShowsItsPartsAndKeyAndSorts)
{
    addExam(onDay(0), {{"examtype", "期末考"}, {"teacher", "趙老師"}, {"FillQuiz", 1}, {"AnsQuiz", 1}});
    const int second = addExam(onDay(1), {{"examtype", "小考"}, {"teacher", "王老師"}});
    addExam(onDay(2), {{"examtype", "期中考"}, {"teacher", "李老師"}});
    TFManage form;
    form.show();
    EXPECT_EQ(unnamedControls(form), QStringList());
    EXPECT_TRUE(form.DBNavigator1->isVisible());
    EXPECT_TRUE(form.BitBtn8->isVisible());
    EXPECT_TRUE(form.BitBtn5->isEnabled());
    EXPECT_TRUE(form.N2->isEnabled());
    EXPECT_EQ(column(form, "考試類型"), QStringList({"期中考", "小考", "期末考"}));

    // Record numbers count from 1 in the order shown, latest exam first, so 2 is the exam of day
    // 1, whose key is expected. It was added without FillQuiz, hence the disabled BitBtn2; record
    // 3 is the exam with FillQuiz and AnsQuiz set to 1.
    CM1->CDSXumexamid->setRecordNo(2);
    EXPECT_EQ(form.Label1->text(), QStringLiteral("共有 3 筆資料/目前在 2 筆!"));
    EXPECT_EQ(form.Edit1->text(), QString::number(examidkeyOf(second)));
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_FALSE(form.BitBtn2->isEnabled());
    CM1->CDSXumexamid->setRecordNo(3);
    EXPECT_TRUE(form.BitBtn2->isEnabled());
    EXPECT_TRUE(form.BitBtn3->isEnabled());
    QStringList opened;
    // Notes the class of the dialogs that the four clicks open. The clicks are made on record 3,
    // where the buttons for the optional parts are enabled.
    const ModalInterceptor interceptor([&](QDialog &shown) { opened << shown.metaObject()->className(); });
    form.BitBtn1Click();
    form.BitBtn2Click();
    form.BitBtn3Click();
    form.BitBtn4Click();
    EXPECT_EQ(opened, QStringList({"TFChoice", "TFFill", "TFQuiz", "TFExamImage"}));

    form.ComboBox1->setCurrentIndex(3);
    form.ComboBox1Change();
    // The expected orders are those of the character codes, not of dates or stroke counts: 小
    // (U+5C0F) comes before 期 (U+671F), and then 中 (U+4E2D) before 末 (U+672B). The teachers below
    // agree: 李 is U+674E, 王 U+738B and 趙 U+8D99.
    EXPECT_EQ(column(form, "考試類型"), QStringList({"小考", "期中考", "期末考"}));
    form.ComboBox1->setCurrentIndex(4);
    form.ComboBox1Change();
    EXPECT_EQ(column(form, "教師姓名"), QStringList({"李老師", "王老師", "趙老師"}));
}

TEST_P(UniManageTest, ThePaperButtonAndItsVersionEntryWriteTheSelectedExam)
{
    const int examid = addExam(onDay(0), {{"AnsQuiz", 1}});
    TFManage form;
    form.Memo1->setPlainText(QStringLiteral("earlier listing"));
    // Yes answers the question that comes first; the second text is the result and names the file.
    // The name is made of a prefix, 6001 here, an underscore, the exam number and the course
    // title.
    dialogs->answerYes();
    form.BitBtn5Click();
    const QString folder = environment->folder();
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
    ASSERT_EQ(dialogs->texts().size(), 2);
    EXPECT_EQ(dialogs->texts().at(1),
              QStringLiteral("Word 試題文件已存在") +
                  QDir(folder).filePath(QStringLiteral("6001_%1計算機概論.doc").arg(examid)));
    // This entry asks for a text, and the answer takes the place of 6001 as the prefix.
    dialogs->answerText(QStringLiteral("5"));
    form.N2Click();
    EXPECT_EQ(dialogs->texts().last(),
              QStringLiteral("Word 試題文件已存在") +
                  QDir(folder).filePath(QStringLiteral("5_%1計算機概論.doc").arg(examid)));
}

TEST_P(UniManageTest, InvalidGridEditsAreRefusedNamingTheFieldAndAFailedApplyKeepsTheOthers)
{
    const int examid = addExam(onDay(0));
    TFManage form;
    ExamGridModel &grid = *form.gridModel();
    const struct
    {
        const char *caption;
        QVariant value;
        QString refusal;
    } cases[] = {
        {"考試時間(分)", "0", "「考試時間(分)」必須是正整數!"},
        {"考試時間(分)", "-5", "「考試時間(分)」必須是正整數!"},
        {"考試時間(分)", "1.5", "「考試時間(分)」必須是正整數!"},
        {"考試時間(分)", "abc", "「考試時間(分)」必須是正整數!"},
        {"開放否", "2", "「開放否」只能是 0 或 1!"},
        {"Email通知", "", "「Email通知」只能是 0 或 1!"},
        {"教師姓名", "一二三四五六七八九十壹", "「教師姓名」最多 10 個字!"},
    };
    // Refusals come at the cell: setData returns false with a message naming the caption, and
    // nothing reaches the data set. The name in the last case has eleven characters, one over the
    // limit; one of ten is accepted further down.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_FALSE(grid.setData(cell(form, 0, c.caption), c.value));
        EXPECT_EQ(dialogs->texts().last(), c.refusal);
    }
    EXPECT_EQ(CM1->CDSXumexamid->changeCount(), 0) << "nothing posted";
    EXPECT_FALSE(grid.flags(cell(form, 0, "試卷編號")) & Qt::ItemIsEditable);

    EXPECT_TRUE(grid.setData(cell(form, 0, "考試時間(分)"), " 90 "));
    form.NavApplyClick();
    EXPECT_EQ(examField(examid, "examtime").toInt(), 90);

    EXPECT_TRUE(grid.setData(cell(form, 0, "教師姓名"), "一二三四五六七八九十"));
    EXPECT_TRUE(grid.setData(cell(form, 0, "開放否"), "0"));
    // With the server gone the apply fails after both edits were posted. The two fields belong to
    // one record, so changeCount is 1, and both values are still there for the next try.
    server->stop();
    form.NavApplyClick();
    EXPECT_TRUE(dialogs->texts().last().startsWith(QStringLiteral("資料無法寫入伺服器")));
    EXPECT_EQ(CM1->CDSXumexamid->changeCount(), 1) << "the edits wait for the next apply";
    EXPECT_EQ(CM1->CDSXumexamid->integer(QStringLiteral("isopen")), 0);
    EXPECT_EQ(CM1->CDSXumexamid->text(QStringLiteral("teacher")).trimmed(),
              QStringLiteral("一二三四五六七八九十"));
}

TEST_P(UniManageTest, AttendanceAndTheBankCodeShowOnTheirPanels)
{
    const int examid = addExam(onDay(0));
    insertRows("ExamUserProvider", {row({{"userid", "4100001"},
                                         {"username", "王小明"},
                                         {"usertype", "1"},
                                         {"depname", "醫學系"},
                                         {"email", "a@example.edu"}})});
    insertRows("ExamCourseUserProvider",
               {row({{"syear", "112"}, {"sem", "2"}, {"seqno", "1001"}, {"userid", "4100001"}})});
    // Userid is a number here and text in the user table; the √ in the listing shows that the two
    // were matched.
    insertRows("DSPExamLog",
               {row({{"Examid", examid}, {"Userid", 4100001}, {"logdate", onDay(0, 9, 3)}, {"logkey", 1}})});
    TFManage form;
    form.setWindowState(Qt::WindowNoState);
    form.resize(ScreenSize::Menu);
    form.show();
    form.BitBtn6Click();
    EXPECT_TRUE(form.Panel2->isVisible());
    expectFitsScreen(form, ScreenSize::Menu, "the teacher's attendance panel");
    EXPECT_EQ(form.Panel2->size(), QSize(800, 500));
    EXPECT_TRUE(form.Memo1->toPlainText().contains(QStringLiteral("   4100001\t王小明(醫學系)\t √ ")));
    // find returns a cursor with the id selected. The double-click handler takes the candidate
    // from the memo's cursor, so that has to be set first.
    QTextCursor cursor = form.Memo1->document()->find(QStringLiteral("4100001"));
    form.Memo1->setTextCursor(cursor);
    form.Memo1DblClick();
    EXPECT_EQ(dialogs->texts().last(),
              QStringLiteral("考生姓名: 王小明 | 系所: 醫學系\r\nEmail: a@example.edu"));
    form.BitBtn9Click();
    EXPECT_FALSE(form.Panel2->isVisible());

    form.BitBtn8Click();
    EXPECT_TRUE(form.Panel3->isVisible());
    EXPECT_EQ(form.Label3->text(), QStringLiteral("題庫碼: %1").arg(examField(examid, "ExamComKey").toInt()));

    form.BitBtn11Click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

XUMEXAM_ON_BOTH_BACKENDS(UniManageTest);

} // namespace
