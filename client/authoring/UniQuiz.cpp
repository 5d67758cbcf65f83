/*
 * Edits an exam's essay questions one at a time next to an overview of them all, and uploads
 * pictures for them. m_essay holds the questions, points and total; chooseQuestion copies one into
 * the boxes, and BitBtn3Click stores the boxes back and moves on. Switching questions does not
 * store first, so BitBtn3Click must come before a move and before BitBtn4Click saves. FormActivate
 * opens m_essay and fills the form from it, while the picture and symbol panels float beside this
 * cycle.
 */
#include "UniQuiz.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "forms/AccessibleNames.h"
#include "forms/NamedWidgets.h"
#include "PaperTextBox.h"
#include "PicturePreview.h"
#include "PictureTool.h"
#include "QuestionFile.h"
#include "SymbolPanel.h"
#include "UniSHowImg.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

// Each entry is a question on one line and its points on the next. The constructor shows the text
// in both boxes; FormActivate then clears the one and replaces the other.
const char *const kExample = "(問答題出題格式範本)\n"
                             "1. 試述心臟的傳導系統。\n    10%\n"
                             "2. 試比較動脈與靜脈的構造。\n    10%\n"
                             "3. 試述腎元的構造與功能。\n    10%\n"
                             "4. 試述肺泡的氣體交換。\n    10%\n"
                             "5. 試述肝臟的主要功能。\n    10%";

} // namespace

TFQuiz::TFQuiz(QWidget *parent)
    : ActivatedDialog(parent, Qt::Window), Label1(new QLabel(this)),
      Edit4(named<QLineEdit>(QStringLiteral("Edit4"), this)), ComboBox1(new QComboBox(this)),
      Memo1(new PaperTextBox(this)), Edit1(named<QLineEdit>(QStringLiteral("Edit1"), this)),
      Edit2(named<QLineEdit>(QStringLiteral("Edit2"), this)), Memo2(new PaperTextBox(this)),
      Label2(new QLabel(this)),
      BitBtn1(namedButton(QStringLiteral("<<上一題"), QStringLiteral("BitBtn1"), this)),
      BitBtn2(namedButton(QStringLiteral("下一題>>"), QStringLiteral("BitBtn2"), this)),
      BitBtn3(namedButton(QStringLiteral("增修儲存"), QStringLiteral("BitBtn3"), this)),
      BitBtn4(namedButton(QStringLiteral("上傳存檔"), QStringLiteral("BitBtn4"), this)),
      BitBtn5(namedButton(QStringLiteral("載入題目"), QStringLiteral("BitBtn5"), this)),
      BitBtn6(namedButton(QStringLiteral("圖片工具"), QStringLiteral("BitBtn6"), this)),
      BitBtn7(namedButton(QStringLiteral("特殊符號"), QStringLiteral("BitBtn7"), this)),
      BitBtn8(namedButton(QStringLiteral("離  開"), QStringLiteral("BitBtn8"), this)),
      m_context(UseCaseContext::current()), m_essay(m_context), m_upload(m_context)
{
    setObjectName(QStringLiteral("FQuiz"));
    setWindowTitle(QStringLiteral("問答題命題頁面"));
    resize(1100, 760);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit4->setReadOnly(true);
    Edit4->setText(QStringLiteral("剛上傳圖片編號:"));
    Edit4->setAccessibleName(QStringLiteral("剛上傳圖片編號"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    const QString example = QString::fromUtf8(kExample);
    Memo1->setPlainText(example);
    Memo2->setPlainText(example);
    // Digits only: the points are whole numbers.
    Edit1->setValidator(new QIntValidator(0, 9999, Edit1));
    // The total is written by code from totalText(), and its text is handed back to store() and
    // leave(); typing here would feed those calls a different figure.
    Edit2->setReadOnly(true);

    auto *top = new QHBoxLayout;
    top->addWidget(AccessibleNames::captionFor(QStringLiteral("題號"), ComboBox1));
    top->addWidget(ComboBox1);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    top->addWidget(AccessibleNames::captionFor(QStringLiteral("配分"), Edit1));
    top->addWidget(Edit1);
    top->addWidget(AccessibleNames::captionFor(QStringLiteral("總分"), Edit2));
    top->addWidget(Edit2);
    top->addWidget(BitBtn3);
    top->addStretch();
    auto *texts = new QGridLayout;
    texts->addWidget(AccessibleNames::captionFor(QStringLiteral("單一題目內容"), Memo1), 0, 0);
    texts->addWidget(Memo1, 1, 0);
    texts->addWidget(AccessibleNames::captionFor(QStringLiteral("整體題目檢視"), Memo2), 0, 1);
    texts->addWidget(Memo2, 1, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit4);
    layout->addLayout(top);
    layout->addLayout(texts, 1);
    layout->addWidget(Label2);
    layout->addLayout(buttons);

    // The panels are children of the dialog but in no layout, so they float over it where
    // setGeometry() puts them. They overlap: Panel1 spans y 120 to 480 and Panel2 starts at y 380.
    Panel1 = new PictureTool(PictureUpload::Essay, QStringLiteral("加入剪貼圖"), this);
    Panel1->setClipboardMessage(QStringLiteral("加圖出現錯誤！"));
    Panel1->setGeometry(640, 120, 400, 360);
    Panel1->installEventFilter(this);
    Panel1->hide();
    Panel2 = new SymbolPanel(m_context, this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(600, 380, 480, 320);
    Panel2->hide();
    AccessibleNames::nameButtonsByCaption(this);

    chooseTextFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("載入題目"), QDir::currentPath(),
                                            QStringLiteral("文字檔 (*.txt *.TXT)"));
    };
    connect(ComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFQuiz::ComboBox1Change);
    connect(Memo1, &PaperTextBox::doubleClicked, this, [this] { PictureNumberDblClick(Memo1); });
    connect(Memo2, &PaperTextBox::doubleClicked, this, [this] { PictureNumberDblClick(Memo2); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFQuiz::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFQuiz::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFQuiz::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFQuiz::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFQuiz::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFQuiz::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFQuiz::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &QDialog::reject);
    connect(Panel1, &PictureTool::uploadRequested, this, &TFQuiz::PictureUploadClick);
}

// The picture tool follows the mouse while a button is held on it.
bool TFQuiz::eventFilter(QObject *watched, QEvent *event)
{
    // Positions are global because Panel1 itself moves under the mouse, which would shift local
    // ones. A press at (700, 200) followed by a move to (710, 195) shifts the panel by (10, -5);
    // m_dragFrom then becomes the new point, so the next move adds only its own step.
    if (watched == Panel1) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_dragFrom = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            Panel1->move(Panel1->pos() + at - m_dragFrom);
            m_dragFrom = at;
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFQuiz::FormActivate()
{
    // Adding the first item to an empty combo box selects it and signals a change. m_choosing
    // keeps ComboBox1Change from loading question 1 before m_essay is open, and index -1 then
    // undoes that selection.
    m_choosing = true;
    ComboBox1->clear();
    for (int n = 1; n <= EssayItems::Questions; ++n)
        ComboBox1->addItem(QStringLiteral("(%1)").arg(n));
    ComboBox1->setCurrentIndex(-1);
    m_choosing = false;
    Label1->setText(m_essay.infoLine());
    QString failure;
    const EssayItems::Opened opened = m_essay.open(&failure);
    ShowMessageIfAny(failure);
    Memo1->clear();
    Edit1->clear();
    Edit2->clear();
    Memo2->setPlainText(m_essay.overview());
    Label2->setText(opened.status);
    // Nothing is chosen yet, so this asks next(0) for the question to start with. If it returns 0,
    // the boxes stay cleared.
    BitBtn2Click();
}

// The list counts from 0 and questions from 1: row 0 is question 1, and the -1 of no selection
// becomes 0.
int TFQuiz::chosenQuestion() const
{
    return ComboBox1->currentIndex() + 1;
}

// setCurrentIndex() would signal ComboBox1Change and come back here; m_choosing stops that. The
// boxes are overwritten, whatever was typed in them.
void TFQuiz::chooseQuestion(int n)
{
    m_choosing = true;
    ComboBox1->setCurrentIndex(n - 1);
    m_choosing = false;
    Memo1->setPlainText(m_essay.question(n));
    Edit1->setText(m_essay.points(n));
    Edit2->setText(m_essay.totalText());
}

void TFQuiz::ComboBox1Change()
{
    if (!m_choosing && chosenQuestion() > 0)
        chooseQuestion(chosenQuestion());
}

void TFQuiz::BitBtn1Click()
{
    // 0 means there is no question to go to, and the current one stays.
    if (const int n = EssayItems::prior(chosenQuestion()))
        chooseQuestion(n);
}

void TFQuiz::BitBtn2Click()
{
    if (const int n = m_essay.next(chosenQuestion()))
        chooseQuestion(n);
}

void TFQuiz::BitBtn3Click()
{
    const EssayItems::Result stored =
        m_essay.store(chosenQuestion(), Memo1->toPlainText(), Edit1->text(), Edit2->text());
    // Three outcomes: Nothing ends silently, another step short of Done shows its message and
    // leaves the typed text for correction, and Done refreshes the overview and status.
    // chooseQuestion comes last because it replaces the boxes.
    if (stored.step == EssayItems::Nothing)
        return;
    ShowMessageIfAny(stored.message);
    if (stored.step != EssayItems::Done)
        return;
    Memo2->setPlainText(m_essay.overview());
    Label2->setText(m_essay.status());
    chooseQuestion(stored.nextQuestion);
}

void TFQuiz::BitBtn4Click()
{
    // save() is passed nothing from the boxes, so text in Memo1 that BitBtn3Click has not stored
    // is left out.
    ShowMessageIfAny(m_essay.save().message);
}

void TFQuiz::BitBtn5Click()
{
    // An empty std::function throws when called, so it is tested first. Cancelling the file dialog
    // gives an empty path and leaves Memo1 alone.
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

void TFQuiz::BitBtn6Click()
{
    // raise() matters where the panels overlap: Panel2 was created later and would otherwise lie
    // on top.
    Panel1->show();
    Panel1->raise();
}

void TFQuiz::BitBtn7Click()
{
    Panel2->show();
    Panel2->raise();
}

void TFQuiz::PictureUploadClick()
{
    const PictureUpload::Result uploaded = m_upload.upload(PictureUpload::Essay, Panel1->picture());
    ShowMessageIfAny(uploaded.message);
    // On failure the picture stays in the tool for another try; it is cleared only after success.
    if (uploaded.step != PictureUpload::Done)
        return;
    // Appended, so the caption stays and the line collects the result of each upload in turn.
    Edit4->setText(Edit4->text() + uploaded.recentUpload);
    for (const QString &message : uploaded.messages)
        ShowMessage(message);
    Panel1->clearPicture();
}

// prepare() is handed the module's AnsPicArray and must succeed before the viewer is built, since
// the viewer is given nothing here but its parent.
void TFQuiz::PictureNumberDblClick(PaperTextBox *box)
{
    QString failure;
    const bool found =
        PicturePreview(m_context).prepare(box->selectedText(), &m_context.module.AnsPicArray, &failure);
    ShowMessageIfAny(failure);
    if (found) {
        TFShowImg viewer(this);
        ShowModal(viewer);
    }
}

// m_essay is told of the exit, with the total as last shown, before QDialog::done() hides the
// dialog and signals that it has finished.
void TFQuiz::done(int result)
{
    m_essay.leave(Edit2->text());
    QDialog::done(result);
}
