/*
 * Shows one stored multiple-choice question at a time for viewing, editing, scoring and deletion,
 * with its picture alongside. CM1's CDSExamitem holds the rows and the current position; its
 * change signals lead to DataSource1DataChange, which rewrites the boxes and the picture from the
 * current row. Typed text goes back only when a button asks: typedItem gathers the boxes and
 * m_choice saves them. FormActivate must open the items before there is a row to show, and done
 * closes the shared dataset again.
 */
#include "UniFChoice.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "forms/AccessibleNames.h"
#include "forms/NamedWidgets.h"
#include "ItemEditing.h"
#include "PictureFetch.h"
#include "PictureTool.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace xumexam;

TFChoice::TFChoice(QWidget *parent)
    : ActivatedDialog(parent, Qt::Window), DBMemo1(new QPlainTextEdit(this)),
      DBEdit1(named<QLineEdit>(QStringLiteral("DBEdit1"), this)),
      DBEdit2(named<QLineEdit>(QStringLiteral("DBEdit2"), this)),
      DBEdit3(named<QLineEdit>(QStringLiteral("DBEdit3"), this)),
      DBEdit4(named<QLineEdit>(QStringLiteral("DBEdit4"), this)),
      DBEdit5(named<QLineEdit>(QStringLiteral("DBEdit5"), this)),
      DBEdit6(named<QLineEdit>(QStringLiteral("DBEdit6"), this)),
      DBEdit7(named<QLineEdit>(QStringLiteral("DBEdit7"), this)),
      DBEdit8(named<QLineEdit>(QStringLiteral("DBEdit8"), this)),
      NavFirst(namedButton(QStringLiteral("|<"), QStringLiteral("NavFirst"), this)),
      NavPrior(namedButton(QStringLiteral("<"), QStringLiteral("NavPrior"), this)),
      NavNext(namedButton(QStringLiteral(">"), QStringLiteral("NavNext"), this)),
      NavLast(namedButton(QStringLiteral(">|"), QStringLiteral("NavLast"), this)),
      NavDelete(namedButton(QStringLiteral("-"), QStringLiteral("NavDelete"), this)),
      BitBtn1(namedButton(QStringLiteral("新增"), QStringLiteral("BitBtn1"), this)),
      BitBtn2(namedButton(QStringLiteral("存檔修改及上傳"), QStringLiteral("BitBtn2"), this)),
      BitBtn3(namedButton(QStringLiteral("同配分"), QStringLiteral("BitBtn3"), this)),
      BitBtn4(namedButton(QStringLiteral("總分查詢"), QStringLiteral("BitBtn4"), this)),
      BitBtn5(namedButton(QStringLiteral("選圖"), QStringLiteral("BitBtn5"), this)),
      BitBtn6(namedButton(QStringLiteral("圖片上傳"), QStringLiteral("BitBtn6"), this)),
      BitBtn7(namedButton(QStringLiteral("離  開"), QStringLiteral("BitBtn7"), this)),
      Panel1(new PictureTool(PictureUpload::StoredChoice, {}, this)), m_choice(UseCaseContext::current()),
      m_upload(UseCaseContext::current())
{
    setObjectName(QStringLiteral("FChoice"));
    setWindowTitle(QStringLiteral("檢視選擇題頁面"));
    resize(900, 640);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setMaximumHeight(160);
    auto *fields = new QFormLayout;
    fields->addRow(AccessibleNames::captionFor(QStringLiteral("題目"), DBMemo1), DBMemo1);
    const std::pair<QString, QLineEdit *> rows[] = {
        {QStringLiteral("A"), DBEdit1},        {QStringLiteral("B"), DBEdit2},
        {QStringLiteral("C"), DBEdit3},        {QStringLiteral("D"), DBEdit4},
        {QStringLiteral("答案"), DBEdit5},     {QStringLiteral("類別"), DBEdit6},
        {QStringLiteral("圖片編號"), DBEdit7}, {QStringLiteral("配分"), DBEdit8}};
    for (const auto &[caption, edit] : rows)
        fields->addRow(AccessibleNames::captionFor(caption, edit), edit);
    if (auto *imageLabel = qobject_cast<QLabel *>(fields->labelForField(DBEdit7)))
        imageLabel->setToolTip(QStringLiteral("0:不需圖,  小於1: 需有圖片"));

    // Matched to nav by position: i = 4 gives NavDelete the name "刪除試題". A button added to one
    // list needs its name at the same place in the other, since the loop runs over nav and indexes
    // both.
    const QStringList navNames = {QStringLiteral("第一筆"), QStringLiteral("前一筆"),
                                  QStringLiteral("下一筆"), QStringLiteral("最後一筆"),
                                  QStringLiteral("刪除試題")};
    auto *navigator = new QHBoxLayout;
    const QList<QPushButton *> nav = {NavFirst, NavPrior, NavNext, NavLast, NavDelete};
    for (int i = 0; i < nav.size(); ++i) {
        nav[i]->setAccessibleName(navNames[i]);
        navigator->addWidget(nav[i]);
    }
    navigator->addStretch();
    ClientDataSet *items = CM1->CDSExamitem;
    // These only move the dataset. The boxes follow through the signals connected below, so no
    // handler here refreshes them itself.
    connect(NavFirst, &QPushButton::clicked, this, [items] { items->first(); });
    connect(NavPrior, &QPushButton::clicked, this, [items] { items->prior(); });
    connect(NavNext, &QPushButton::clicked, this, [items] { items->next(); });
    connect(NavLast, &QPushButton::clicked, this, [items] { items->last(); });
    connect(NavDelete, &QPushButton::clicked, this, [this, items] {
        if (!items->isActive() || items->isEmpty() ||
            MessageDlg(QStringLiteral("確定刪除本題嗎?")) != Dialogs::Yes)
            return;
        // The deletion is made in the dataset first and then applied. A nonzero result counts as
        // failure, and cancelUpdates() drops the pending change before the message is shown.
        items->deleteRecord();
        if (items->applyUpdates(0) != 0) {
            items->cancelUpdates();
            ShowMessage(QStringLiteral("刪除失敗!"));
        }
    });
    connect(items, &ClientDataSet::currentChanged, this, &TFChoice::DataSource1DataChange);
    connect(items, &ClientDataSet::dataReset, this, &TFChoice::DataSource1DataChange);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7})
        buttons->addWidget(b);
    // The form's own "選圖" and "圖片上傳" work the tool.
    for (QPushButton *b : {Panel1->SelectButton, Panel1->UploadButton, Panel1->CloseButton})
        b->hide();
    Panel1->setMinimumSize(320, 240);
    connect(BitBtn1, &QPushButton::clicked, this, &TFChoice::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFChoice::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFChoice::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFChoice::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFChoice::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFChoice::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &QDialog::reject);
    AccessibleNames::nameButtonsByCaption(this);

    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(Panel1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(navigator);
    layout->addLayout(buttons);
}

void TFChoice::FormActivate()
{
    QString failure;
    // A failed open is reported, yet the refresh below still runs, so the boxes show what the
    // dataset now holds rather than earlier text.
    if (!m_choice.open(&failure))
        ShowMessageIfAny(failure);
    DataSource1DataChange();
}

// Overwrites every box, so text typed but not saved is lost when the row changes.
void TFChoice::DataSource1DataChange()
{
    const ItemFields fields = ItemEditing::read(*CM1->CDSExamitem);
    DBMemo1->setPlainText(fields.question);
    DBEdit1->setText(fields.choicea);
    DBEdit2->setText(fields.choiceb);
    DBEdit3->setText(fields.choicec);
    DBEdit4->setText(fields.choiced);
    DBEdit5->setText(fields.answer);
    DBEdit6->setText(fields.category);
    DBEdit7->setText(fields.isimage);
    DBEdit8->setText(fields.score);
    // With the dataset closed there is no question to describe, and the title stays as it was.
    if (CM1->CDSExamitem->isActive())
        setWindowTitle(m_choice.caption());
    // toInt() gives 0 for empty or non-numeric text, so "", "0" and "-1" all clear the picture,
    // while "12" fetches stored picture 12.
    const int isimage = fields.isimage.toInt();
    Panel1->setPicture(isimage > 0 ? PictureFetch(UseCaseContext::current()).fetchStored(isimage, false)
                                   : QImage());
}

// Fills ItemFields by position, so the order is that of its members, not of the form: DBEdit8
// (score) comes before DBEdit7 (isimage). Both are strings, so a swap would compile and put each
// value in the other's place.
ItemFields TFChoice::typedItem() const
{
    return {DBMemo1->toPlainText(), DBEdit1->text(), DBEdit2->text(), DBEdit3->text(), DBEdit4->text(),
            DBEdit5->text(),        DBEdit6->text(), DBEdit8->text(), DBEdit7->text()};
}

void TFChoice::BitBtn1Click()
{
    m_choice.addNew();
    DataSource1DataChange();
}

void TFChoice::BitBtn2Click()
{
    // typedItem() copies the boxes before save() begins, so a refresh signalled during the save
    // cannot alter what was passed.
    const StoredChoice::Result saved = m_choice.save(typedItem());
    ShowMessageIfAny(saved.message);
    ShowMessageIfAny(saved.notice);
}

// The question is passed in as a callback, so StoredChoice can ask for consent without knowing
// about dialogs; anything but Yes counts as no. The refresh then runs whatever the result, so a
// refused score in DBEdit8 gives way to the one in the row.
void TFChoice::BitBtn3Click()
{
    const StoredChoice::Result same = m_choice.sameScore(
        DBEdit8->text(), [](const QString &question) { return MessageDlg(question) == Dialogs::Yes; });
    ShowMessageIfAny(same.message);
    DataSource1DataChange();
}

void TFChoice::BitBtn4Click()
{
    ShowMessage(m_choice.total());
}

void TFChoice::BitBtn5Click()
{
    Panel1->SelectClick();
}

// Only a finished upload re-reads the row; after any other step the selected picture stays in
// Panel1 and can be sent again.
void TFChoice::BitBtn6Click()
{
    const PictureUpload::Result uploaded = m_upload.upload(PictureUpload::StoredChoice, Panel1->picture());
    ShowMessageIfAny(uploaded.message);
    if (uploaded.step == PictureUpload::Done)
        DataSource1DataChange();
}

// BitBtn7's reject() ends here, so leaving by that button closes the dataset too. Other code
// sharing CDSExamitem must open it again before use.
void TFChoice::done(int result)
{
    CM1->CDSExamitem->close();
    QDialog::done(result);
}
