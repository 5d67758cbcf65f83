/*
 * Edits a fill-in exam: one passage with numbered blanks, and an answer and points for each blank.
 * m_fill keeps the entries; ComboBox1, ListBox1 and a selection in the passage are three ways to
 * choose a blank, and all end in showEntry, which fills Edit1 and Edit2. BitBtn2Click stores one
 * entry, while the passage is read from Memo1 only when BitBtn3Click saves. FormActivate opens
 * m_fill and builds both lists, whose rows must stay one per blank and in order.
 */
#include "UnitFill.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "forms/AccessibleNames.h"
#include "forms/NamedWidgets.h"
#include "MediaLink.h"
#include "MediaPanel.h"
#include "PaperNavigation.h"
#include "PaperTextBox.h"
#include "PicturePreview.h"
#include "PictureTool.h"
#include "QuestionFile.h"
#include "settings/Settings.h"
#include "SymbolPanel.h"
#include "UniSHowImg.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

// A fixed size given to the media panel, not measured from the display.
const QSize kScreen(1152, 864);

// Stands in Memo1 from the constructor on. FormActivate replaces it only if a passage was found,
// so otherwise it stays as a pattern to type over.
QString examplePassage()
{
    return QStringLiteral("(填充題出題格式範本，刪除內文後便可直接進入編輯出題)\n"
                          "1. 人體最大的器官是___(1)_____。\n"
                          "2. 成人的脊椎骨共有___(2)_____塊。\n"
                          "3. 心臟的___(3)_____心室將血液送往全身。\n"
                          "4. 胰島素由胰臟的___(4)_____細胞分泌。\n"
                          "5. 紅血球的平均壽命約為___(5)_____天。\n"
                          "6. 大腦皮質的___(6)_____葉負責視覺。");
}

} // namespace

TFFill::TFFill(QWidget *parent)
    : ActivatedDialog(parent, Qt::Window), Label1(new QLabel(this)),
      Edit4(named<QLineEdit>(QStringLiteral("Edit4"), this)), Memo1(new PaperTextBox(this)),
      ComboBox1(new QComboBox(this)), ListBox1(new QListWidget(this)),
      Edit1(named<QLineEdit>(QStringLiteral("Edit1"), this)),
      Edit2(named<QLineEdit>(QStringLiteral("Edit2"), this)),
      Edit3(named<QLineEdit>(QStringLiteral("Edit3"), this)),
      BitBtn1(namedButton(QStringLiteral("載入題目"), QStringLiteral("BitBtn1"), this)),
      BitBtn2(namedButton(QStringLiteral("增修儲存"), QStringLiteral("BitBtn2"), this)),
      BitBtn3(namedButton(QStringLiteral("上傳存檔"), QStringLiteral("BitBtn3"), this)),
      BitBtn4(namedButton(QStringLiteral("圖片工具"), QStringLiteral("BitBtn4"), this)),
      BitBtn5(namedButton(QStringLiteral("特殊符號"), QStringLiteral("BitBtn5"), this)),
      BitBtn6(namedButton(QStringLiteral("離  開"), QStringLiteral("BitBtn6"), this)),
      m_context(UseCaseContext::current()), m_fill(m_context), m_upload(m_context)
{
    setObjectName(QStringLiteral("FFill"));
    setWindowTitle(QStringLiteral("填充題命題頁面"));
    resize(1100, 760);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit4->setReadOnly(true);
    Edit4->setText(QStringLiteral("剛上傳圖(影)片編號:"));
    Edit4->setToolTip(QStringLiteral("< ## >: 小圖片 < P ## >: 大型圖片  < V## >: mp4 影片檔 "));
    Edit4->setAccessibleName(QStringLiteral("剛上傳圖(影)片編號"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("填充題題目"));
    Memo1->setPlainText(examplePassage());
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("填充題答案列表"));
    Edit3->setReadOnly(true);

    auto *key = new QGridLayout;
    key->addWidget(AccessibleNames::captionFor(QStringLiteral("題號"), ComboBox1), 0, 0);
    key->addWidget(ComboBox1, 0, 1);
    key->addWidget(AccessibleNames::captionFor(QStringLiteral("答案"), Edit1), 1, 0);
    key->addWidget(Edit1, 1, 1);
    key->addWidget(AccessibleNames::captionFor(QStringLiteral("配分"), Edit2), 2, 0);
    key->addWidget(Edit2, 2, 1);
    key->addWidget(AccessibleNames::captionFor(QStringLiteral("總分"), Edit3), 3, 0);
    key->addWidget(Edit3, 3, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(key);
    right->addWidget(BitBtn2);
    right->addWidget(ListBox1, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(Memo1, 3);
    middle->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn3, BitBtn4, BitBtn5, BitBtn6})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit4);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // Panel1 and Panel2 are placed by hand, outside the layouts, so they can float over the
    // passage, hidden until asked for.
    Panel1 = new PictureTool(PictureUpload::Fill, {}, this);
    Panel1->setGeometry(640, 120, 400, 360);
    Panel1->hide();
    Panel2 = new SymbolPanel(m_context, this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(600, 380, 480, 320);
    Panel2->hide();
    Media = new MediaPanel(this);
    Media->setScreenSize(kScreen);
    AccessibleNames::nameButtonsByCaption(this);

    chooseTextFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("載入題目"), QDir::currentPath(),
                                            QStringLiteral("文字檔 (*.txt *.TXT);;RTF 檔 (*.rtf *.RTF)"));
    };
    connect(ComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFFill::ComboBox1Change);
    // itemClicked comes from the user's clicks; setCurrentRow() in showEntry does not emit it, so
    // selecting a row from code cannot loop back.
    connect(ListBox1, &QListWidget::itemClicked, this, &TFFill::ListBox1Click);
    connect(Memo1, &PaperTextBox::mouseReleased, this, &TFFill::Memo1MouseUp);
    connect(Memo1, &PaperTextBox::doubleClicked, this, &TFFill::Memo1DblClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFFill::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFFill::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFFill::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFFill::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFFill::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::reject);
    connect(Panel1, &PictureTool::uploadRequested, this, &TFFill::PictureUploadClick);
}

void TFFill::FormActivate()
{
    // Refilling the box changes its index: the first addItem() selects row 0. m_choosing mutes
    // ComboBox1Change meanwhile, so showEntry does not read m_fill before open() has run.
    m_choosing = true;
    ComboBox1->clear();
    for (int blank = 1; blank <= FillItems::Blanks; ++blank)
        ComboBox1->addItem(QStringLiteral("(%1)").arg(blank));
    ComboBox1->setCurrentIndex(-1);
    m_choosing = false;
    QString failure;
    const FillItems::Opened opened = m_fill.open(&failure);
    ShowMessageIfAny(failure);
    Label1->setText(m_fill.infoLine());
    if (opened.found)
        Memo1->setPlainText(opened.passage);
    // Row blank - 1 holds each blank from 1 to Blanks; showEntry and BitBtn2Click rely on that. No
    // blank is chosen yet when this method ends.
    ListBox1->clear();
    for (int blank = 1; blank <= FillItems::Blanks; ++blank)
        ListBox1->addItem(m_fill.entry(blank));
    Edit3->setText(m_fill.totalText());
}

int TFFill::chosenBlank() const
{
    return ComboBox1->currentIndex() + 1;
}

// m_choosing avoids a second showEntry through ComboBox1Change. Calling showEntry directly also
// refreshes the boxes when the index was already right and no signal would come. Blank 4 selects
// row 3 in both lists.
void TFFill::chooseBlank(int blank)
{
    m_choosing = true;
    ComboBox1->setCurrentIndex(blank - 1);
    m_choosing = false;
    showEntry(blank);
}

void TFFill::showEntry(int blank)
{
    ListBox1->setCurrentRow(blank - 1);
    Edit1->setText(m_fill.answer(blank));
    Edit2->setText(m_fill.points(blank));
}

void TFFill::ComboBox1Change()
{
    if (!m_choosing && chosenBlank() > 0)
        showEntry(chosenBlank());
}

void TFFill::ListBox1Click()
{
    const int blank = ListBox1->currentRow() + 1;
    if (blank > 0)
        chooseBlank(blank);
}

void TFFill::Memo1MouseUp()
{
    // The result is a zero-based index, negative when the selection names no blank: index 0
    // becomes blank 1. Focus then moves to Edit1 so the answer can be typed at once.
    const int index = PaperNavigation::blankFromSelection(Memo1->selectedText(), FillItems::Blanks);
    if (index < 0)
        return;
    chooseBlank(index + 1);
    Edit1->setFocus();
}

void TFFill::Memo1DblClick()
{
    // Whatever the media panel was showing is left first. A link it can follow takes precedence,
    // and only when follow() returns false is the selected text tried as a picture.
    Media->leave();
    const MediaLink link =
        MediaLink::resolve(Memo1->caretLine(), Memo1->selectedText(), m_context.settings.mediaServerBase());
    if (Media->follow(link, Memo1->geometry().top()))
        return;
    QString failure;
    const bool found =
        PicturePreview(m_context).prepare(Memo1->selectedText(), &m_context.module.FillPicArray, &failure);
    ShowMessageIfAny(failure);
    if (found) {
        TFShowImg viewer(this);
        ShowModal(viewer);
    }
}

void TFFill::BitBtn1Click()
{
    // The test guards against an empty function, whose call would throw. A failed load reports and
    // returns before Memo1 is touched, so the present passage survives.
    const QString path = chooseTextFile ? chooseTextFile() : QString();
    if (path.isEmpty())
        return;
    QString text;
    QString failure;
    if (!QuestionFile::load(m_context, path, &text, &failure)) {
        ShowMessage(failure);
        return;
    }
    Memo1->setPlainText(text);
    Memo1->moveCursor(QTextCursor::Start);
}

void TFFill::BitBtn2Click()
{
    const int blank = chosenBlank();
    const FillItems::Result stored = m_fill.store(blank, Edit1->text(), Edit2->text());
    // Past this check blank must be a real one: item(blank - 1) is null for blank 0, so store()
    // has to answer Nothing when no blank is chosen.
    if (stored.step == FillItems::Nothing)
        return;
    // The row and total are reread even when the step is not Done. Only Done moves on to
    // nextBlank; otherwise the typed answer stays for correction.
    ListBox1->item(blank - 1)->setText(m_fill.entry(blank));
    Edit3->setText(m_fill.totalText());
    ShowMessageIfAny(stored.message);
    if (stored.step == FillItems::Done)
        chooseBlank(stored.nextBlank);
}

void TFFill::BitBtn3Click()
{
    // An answer still only typed in Edit1 is not passed along; it needs BitBtn2Click first.
    ShowMessageIfAny(m_fill.save(Memo1->toPlainText()).message);
}

void TFFill::BitBtn4Click()
{
    // Panel1 was created before Panel2 and so lies beneath it; raise() brings it up where the two
    // overlap, from y 380 to 480.
    Panel1->show();
    Panel1->raise();
}

void TFFill::BitBtn5Click()
{
    Panel2->show();
    Panel2->raise();
}

void TFFill::PictureUploadClick()
{
    const PictureUpload::Result uploaded = m_upload.upload(PictureUpload::Fill, Panel1->picture());
    ShowMessageIfAny(uploaded.message);
    // Returning here keeps the picture in Panel1 for another attempt and adds nothing to Edit4.
    if (uploaded.step != PictureUpload::Done)
        return;
    Edit4->setText(Edit4->text() + uploaded.recentUpload);
    for (const QString &message : uploaded.messages)
        ShowMessage(message);
    Panel1->clearPicture();
}

// The media panel and m_fill are told of the exit before QDialog::done() hides the dialog. BitBtn6
// gets here through reject().
void TFFill::done(int result)
{
    Media->leave();
    m_fill.leave();
    QDialog::done(result);
}
