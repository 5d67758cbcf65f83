/*
 * Runs a dialog for browsing a teacher's picture library: a grid over the shared CDSExamImage
 * dataset, a row navigator and a preview label. The handlers hold little logic; they call
 * m_library and pass the message it returns to ShowMessageIfAny. The dataset is the shared state:
 * grid clicks and navigator buttons move its current row, and its signals bring the window title
 * up to date. The preview does not follow the row, but is loaded on request and must hold a
 * picture before the larger viewer can open.
 */
#include "UniExamImage.h"

#include "ClientModuleUnit1.h"
#include "DataGridColumns.h"
#include "DataSetModel.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "forms/AccessibleNames.h"
#include "forms/HeaderSorting.h"
#include "forms/NamedWidgets.h"
#include "UniSHowImg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace xumexam;

// m_library is built from m_context, so the class must declare m_context first: members are
// initialised in declaration order, whatever the order of this list.
TFExamImage::TFExamImage(QWidget *parent)
    : ActivatedDialog(parent, Qt::Window),
      BitBtn1(namedButton(QStringLiteral("開啟我的圖形庫"), QStringLiteral("BitBtn1"), this)),
      Edit1(new QLineEdit(this)),
      BitBtn2(namedButton(QStringLiteral("查詢"), QStringLiteral("BitBtn2"), this)),
      BitBtn3(namedButton(QStringLiteral("顯示圖片"), QStringLiteral("BitBtn3"), this)),
      BitBtn4(namedButton(QStringLiteral("離  開"), QStringLiteral("BitBtn4"), this)),
      DBGrid1(DataGridColumns::view(QStringLiteral("DBGrid1"), QStringLiteral("圖形庫"), this)),
      NavFirst(namedButton(QStringLiteral("|<"), QStringLiteral("NavFirst"), this)),
      NavPrior(namedButton(QStringLiteral("<"), QStringLiteral("NavPrior"), this)),
      NavNext(namedButton(QStringLiteral(">"), QStringLiteral("NavNext"), this)),
      NavLast(namedButton(QStringLiteral(">|"), QStringLiteral("NavLast"), this)),
      NavDelete(namedButton(QStringLiteral("-"), QStringLiteral("NavDelete"), this)),
      NavPost(namedButton(QStringLiteral("✓"), QStringLiteral("NavPost"), this)),
      NavApply(namedButton(QStringLiteral("⇪"), QStringLiteral("NavApply"), this)), Image1(new QLabel(this)),
      m_context(UseCaseContext::current()), m_library(m_context)
{
    setObjectName(QStringLiteral("FExamImage"));
    setWindowTitle(QStringLiteral("檢視圖形庫"));
    resize(980, 640);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("圖片"));
    // The pixmap is stretched to the label's size without keeping its proportions, so an 800x800
    // picture fills a 360x270 label and looks flattened.
    Image1->setScaledContents(true);
    Image1->setMinimumSize(360, 270);
    Image1->setFrameShape(QFrame::Box);
    // QLabel has no double-click signal, so eventFilter watches the label's events instead.
    Image1->installEventFilter(this);

    ClientDataSet *pictures = m_context.module.CDSExamImage;
    m_model = new DataSetModel(pictures, this);
    m_grid =
        new DataGridColumns(m_model,
                            {{QStringLiteral("examid"), QStringLiteral("試卷編號")},
                             {QStringLiteral("id"), QStringLiteral("圖形編號")},
                             {QStringLiteral("CFAcategory"), QStringLiteral("圖形分類: 0(填) 1(問) 2(選) ")},
                             {QStringLiteral("CreateDate"), QStringLiteral("上傳日期")}},
                            QColor(0xd3, 0xd3, 0xd3), QColor(0xff, 0xff, 0xe0), this);
    m_grid->setEditable(true);
    DBGrid1->setModel(m_grid);
    sortByHeaderClick(DBGrid1);
    DBGrid1->setStyleSheet(
        QStringLiteral("QTableView:focus { selection-background-color: white; selection-color: red; }"));
    // A click in any column makes that row the model's current one; rows count from zero, so the
    // third row passes 2.
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex &index) { m_model->setCurrentRow(index.row()); });

    const QStringList navNames = {QStringLiteral("第一筆"),   QStringLiteral("前一筆"),
                                  QStringLiteral("下一筆"),   QStringLiteral("最後一筆"),
                                  QStringLiteral("刪除圖形"), QStringLiteral("儲存修改"),
                                  QStringLiteral("上傳修改")};
    // The order must match navNames, because the loop pairs the two by index: entry 4 gives
    // NavDelete the name 刪除圖形. The captions are bare symbols, so a mismatch would be announced
    // wrongly by a screen reader.
    const QList<QPushButton *> nav = {NavFirst, NavPrior, NavNext, NavLast, NavDelete, NavPost, NavApply};
    auto *navigator = new QHBoxLayout;
    for (int i = 0; i < nav.size(); ++i) {
        nav[i]->setAccessibleName(navNames[i]);
        navigator->addWidget(nav[i]);
    }
    navigator->addStretch();
    connect(NavFirst, &QPushButton::clicked, this, [pictures] { pictures->first(); });
    connect(NavPrior, &QPushButton::clicked, this, [pictures] { pictures->prior(); });
    connect(NavNext, &QPushButton::clicked, this, [pictures] { pictures->next(); });
    connect(NavLast, &QPushButton::clicked, this, [pictures] { pictures->last(); });
    // The question is handed in as a callback, so m_library decides whether and when to ask. Any
    // answer other than Yes counts as a refusal.
    connect(NavDelete, &QPushButton::clicked, this, [this] {
        ShowMessageIfAny(
            m_library
                .deleteCurrent([](const QString &question) { return MessageDlg(question) == Dialogs::Yes; })
                .message);
    });
    // Shared by NavPost and NavApply, so both buttons do exactly the same: each calls applyEdits.
    const auto apply = [this] { ShowMessageIfAny(m_library.applyEdits().message); };
    connect(NavPost, &QPushButton::clicked, this, apply);
    connect(NavApply, &QPushButton::clicked, this, apply);
    // Both signals are needed to keep the title current: one for a move to another row, the other
    // for a reset of the whole set.
    connect(pictures, &ClientDataSet::currentChanged, this, &TFExamImage::DataSource1DataChange);
    connect(pictures, &ClientDataSet::dataReset, this, &TFExamImage::DataSource1DataChange);

    auto *top = new QHBoxLayout;
    top->addWidget(BitBtn1);
    top->addWidget(AccessibleNames::captionFor(QStringLiteral("試卷編號"), Edit1));
    top->addWidget(Edit1);
    top->addWidget(BitBtn2);
    top->addWidget(BitBtn3);
    top->addStretch();
    top->addWidget(BitBtn4);
    auto *left = new QVBoxLayout;
    left->addWidget(DBGrid1, 1);
    left->addLayout(navigator);
    auto *middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addWidget(Image1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);

    AccessibleNames::nameButtonsByCaption(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TFExamImage::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFExamImage::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFExamImage::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFExamImage::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the double click, so the label itself never handles it; other events
    // go on to the base class.
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        Image1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Each activation starts afresh, with the dataset closed and the preview emptied, so no picture
// from an earlier visit stays on screen.
void TFExamImage::FormActivate()
{
    setWindowTitle(m_library.caption(false));
    m_context.module.CDSExamImage->close();
    Image1->clear();
}

void TFExamImage::DataSource1DataChange()
{
    setWindowTitle(m_library.caption(true));
}

void TFExamImage::BitBtn1Click()
{
    ShowMessageIfAny(m_library.openMine().message);
    DataSource1DataChange();
}

void TFExamImage::BitBtn2Click()
{
    // The text goes on exactly as typed; trimming or an empty entry is left to narrow.
    ShowMessageIfAny(m_library.narrow(Edit1->text()).message);
    DataSource1DataChange();
}

void TFExamImage::BitBtn3Click()
{
    // A null image empties the label, so a picture from a previous row is not mistaken for the
    // current one. After a row change the old preview stays until this runs again.
    const QImage picture = m_library.currentPicture();
    if (picture.isNull())
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(picture));
}

void TFExamImage::Image1DblClick()
{
    // The order matters: with an empty label the test stops before prepareViewer is called. The
    // viewer receives nothing here but its parent, so the preparation has to succeed before it is
    // constructed.
    if (!Image1->pixmap().isNull() && m_library.prepareViewer()) {
        TFShowImg viewer(this);
        ShowModal(viewer);
        DataSource1DataChange();
    }
}

// QDialog routes accept and reject through here, including the 離  開 button, so leave runs on those
// exits and its message appears before the dialog closes.
void TFExamImage::done(int result)
{
    ShowMessageIfAny(m_library.leave());
    QDialog::done(result);
}
