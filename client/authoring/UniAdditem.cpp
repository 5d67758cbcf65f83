/*
 * Builds and runs the input page for one paper of the item bank, chosen by four selectors. The
 * current row of the shared data set CDSNaExam drives the item panel: its signals lead to
 * DataSource1DataChange, which fills the fields, and typing goes back into the row through the
 * bind handlers. Two flags, m_showing and m_typing, keep these two directions from feeding each
 * other. The import box works apart from that row, from reading a file through stripping to
 * upload. Most commands call m_input, show its messages and refresh the panel where the outcome
 * calls for it.
 */
#include "UniAdditem.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "forms/AccessibleNames.h"
#include "forms/NamedWidgets.h"
#include "forms/ScreenFit.h"
#include "forms/TypedText.h"
#include "PictureFetch.h"
#include "PictureTool.h"
#include "SymbolPanel.h"
#include "text/TextLines.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

// An example to be replaced; the first "查詢" clears it.
const QStringList kPreset = {QStringLiteral("<選擇題出題格式範例: 答對率 及 詳答 欄位不必輸入>"),
                             QStringLiteral("01 下列何者為必需胺基酸？"),
                             QStringLiteral("A. 甘胺酸"),
                             QStringLiteral("B. 丙胺酸"),
                             QStringLiteral("C. 白胺酸"),
                             QStringLiteral("D. 絲胺酸"),
                             QStringLiteral("An C"),
                             QStringLiteral("Sc 1.25"),
                             QString(),
                             QStringLiteral("02 肝門靜脈的血液主要來自？"),
                             QStringLiteral("A. 腎臟"),
                             QStringLiteral("B. 胃腸道與脾臟"),
                             QStringLiteral("C. 下肢"),
                             QStringLiteral("D. 肺臟"),
                             QStringLiteral("An B"),
                             QStringLiteral("Sc 1.25")};

// Handed to m_input as the question callback for deletions; an answer other than Yes counts as a
// refusal.
bool yes(const QString &question)
{
    return MessageDlg(question) == Dialogs::Yes;
}

} // namespace

// CM1 and its data sets must exist before this form is made, because the selectors, the navigator
// and the signal connections use them during construction. The fields of the item panel are not in
// this list; they have no widget until buildItemPanel has run.
TFAdditem::TFAdditem(QWidget *parent)
    : ActivatedDialog(parent, Qt::Window), ComboBox1(named<QComboBox>(QStringLiteral("ComboBox1"), this)),
      ComboBox2(named<QComboBox>(QStringLiteral("ComboBox2"), this)),
      ComboBox3(named<QComboBox>(QStringLiteral("ComboBox3"), this)),
      ComboBox4(named<QComboBox>(QStringLiteral("ComboBox4"), this)),
      BitBtn1(namedButton(QStringLiteral("查詢"), QStringLiteral("BitBtn1"), this)),
      BitBtn2(namedButton(QStringLiteral("全部刪除"), QStringLiteral("BitBtn2"), this)),
      Panel2(new QGroupBox(QStringLiteral("試題"), this)),
      Memo1(named<QPlainTextEdit>(QStringLiteral("Memo1"), this)),
      BitBtn6(namedButton(QStringLiteral("1. 讀檔"), QStringLiteral("BitBtn6"), this)),
      BitBtn7(namedButton(QStringLiteral("2. 去標"), QStringLiteral("BitBtn7"), this)),
      BitBtn8(namedButton(QStringLiteral("3.試題上傳"), QStringLiteral("BitBtn8"), this)),
      BitBtn9(namedButton(QStringLiteral("特殊符號表"), QStringLiteral("BitBtn9"), this)),
      Panel3(new PictureTool(PictureUpload::Bank, {}, this)),
      BitBtn11(namedButton(QStringLiteral("選圖"), QStringLiteral("BitBtn11"), this)),
      BitBtn12(namedButton(QStringLiteral("圖片上傳資料庫"), QStringLiteral("BitBtn12"), this)),
      BitBtn13(namedButton(QStringLiteral("顯示試題圖片"), QStringLiteral("BitBtn13"), this)),
      Panel4(new SymbolPanel(UseCaseContext::current(), this)),
      BitBtn10(namedButton(QStringLiteral("離 開"), QStringLiteral("BitBtn10"), this)),
      m_input(UseCaseContext::current()), m_upload(UseCaseContext::current())
{
    setObjectName(QStringLiteral("FAdditem"));
    setWindowTitle(QStringLiteral("國考題庫輸題頁面"));
    resize(1024, 768);
    // The selection bar goes first because it installs the form's layout, which is fetched again
    // below to add the rest of the page.
    buildSelectionBar();
    buildItemPanel();

    Memo1->setAccessibleName(QStringLiteral("匯入試題內容"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlainText(kPreset.join(QLatin1Char('\n')));
    auto *importButtons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn6, BitBtn7, BitBtn8, BitBtn9})
        importButtons->addWidget(b);
    auto *importColumn = new QVBoxLayout;
    importColumn->addWidget(Memo1, 1);
    importColumn->addLayout(importButtons);

    // The form's own buttons work the picture tool.
    for (QPushButton *b : {Panel3->SelectButton, Panel3->UploadButton, Panel3->CloseButton})
        b->hide();
    Panel3->setMinimumSize(260, 200);
    auto *pictureButtons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn11, BitBtn12, BitBtn13})
        pictureButtons->addWidget(b);
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(Panel3, 1);
    pictureColumn->addLayout(pictureButtons);
    pictureColumn->addWidget(Panel4, 1);
    // Stays hidden until BitBtn9Click shows it.
    Panel4->hide();

    // Set as a replaceable function so that BitBtn6Click does not depend on the dialog; an empty
    // path means that no file was chosen.
    chooseTextFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("1. 讀檔"), QDir::currentPath(),
                                            QStringLiteral("文字檔 (*.txt *.TXT);;所有檔案 (*)"));
    };
    connect(BitBtn1, &QPushButton::clicked, this, &TFAdditem::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFAdditem::BitBtn2Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFAdditem::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFAdditem::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TFAdditem::BitBtn8Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TFAdditem::BitBtn9Click);
    connect(BitBtn11, &QPushButton::clicked, this, &TFAdditem::BitBtn11Click);
    connect(BitBtn12, &QPushButton::clicked, this, &TFAdditem::BitBtn12Click);
    connect(BitBtn13, &QPushButton::clicked, this, &TFAdditem::BitBtn13Click);
    connect(BitBtn10, &QPushButton::clicked, this, &QDialog::reject);

    ClientDataSet *bank = CM1->CDSNaExam;
    // Both signals are needed: one for a change of the current row, the other for a data set whose
    // contents were replaced as a whole.
    connect(bank, &ClientDataSet::currentChanged, this, &TFAdditem::DataSource1DataChange);
    connect(bank, &ClientDataSet::dataReset, this, &TFAdditem::DataSource1DataChange);
    // The lambda reads the selectors at the moment of the call, not now. It captures this, so the
    // connection is kept and cut in done and in the destructor.
    m_stamping = m_input.stampEdits([this] { return selection(); });
    AccessibleNames::nameButtonsByCaption(this);
    // Two buttons carry the caption "查詢"; this name tells the chapter search from the paper
    // search.
    BitBtn3->setAccessibleName(QStringLiteral("章節查詢"));

    auto *work = new QHBoxLayout;
    work->addWidget(Panel2, 3);
    work->addLayout(importColumn, 3);
    work->addLayout(pictureColumn, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn10);
    // This is the layout that buildSelectionBar created; without that call the cast would give
    // null.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->addLayout(work, 1);
    layout->addLayout(bottom);
    // Shown by BitBtn1Click or BitBtn2Click once a paper has been listed or emptied.
    Panel2->hide();
}

// Covers a form destroyed without passing through done. After done the connection is already cut
// and the call merely returns false.
TFAdditem::~TFAdditem()
{
    QObject::disconnect(m_stamping);
}

// Creates the bar and fills the selectors in order of dependence: the department comes first
// because the subjects and the types are looked up by its text.
void TFAdditem::buildSelectionBar()
{
    auto *bar = new QHBoxLayout;
    const std::pair<QString, QComboBox *> selectors[] = {{QStringLiteral("系所"), ComboBox1},
                                                         {QStringLiteral("學年度"), ComboBox2},
                                                         {QStringLiteral("科目"), ComboBox3},
                                                         {QStringLiteral("類別"), ComboBox4}};
    for (const auto &[caption, box] : selectors) {
        bar->addWidget(AccessibleNames::captionFor(caption, box));
        bar->addWidget(box);
    }
    ComboBox3->setMinimumWidth(160);
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    bar->addStretch();

    ComboBox1->addItem(m_input.department());
    ComboBox1->setCurrentIndex(0);
    ComboBox2->addItems(BankSelection::years(CM1->ExamYear));
    // Starts on the last year of the list.
    ComboBox2->setCurrentIndex(ComboBox2->count() - 1);
    fillSubjects();
    ComboBox4->addItems(BankSelection::types(ComboBox1->currentText()));
    ComboBox4->setCurrentIndex(0);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
}

// Without subjects the index stays at -1, so selection() carries an empty subject. A failure is
// shown but the form still opens.
void TFAdditem::fillSubjects()
{
    QString failure;
    const QStringList subjects = m_input.subjects(ComboBox1->currentText(), &failure);
    ShowMessageIfAny(failure);
    ComboBox3->clear();
    ComboBox3->addItems(subjects);
    ComboBox3->setCurrentIndex(subjects.isEmpty() ? -1 : 0);
}

// Builds the fields of the current item, ties them to their columns and adds the navigator. It
// runs once from the constructor, after the selection bar.
void TFAdditem::buildItemPanel()
{
    Panel2->setObjectName(QStringLiteral("Panel2"));
    DBMemo1 = named<QPlainTextEdit>(QStringLiteral("DBMemo1"), Panel2);
    DBMemo1->setMaximumHeight(120);
    DBEdit1 = named<QLineEdit>(QStringLiteral("DBEdit1"), Panel2);
    DBEdit2 = named<QLineEdit>(QStringLiteral("DBEdit2"), Panel2);
    DBEdit3 = named<QLineEdit>(QStringLiteral("DBEdit3"), Panel2);
    DBEdit4 = named<QLineEdit>(QStringLiteral("DBEdit4"), Panel2);
    DBEdit5 = named<QLineEdit>(QStringLiteral("DBEdit5"), Panel2);
    DBEdit6 = named<QLineEdit>(QStringLiteral("DBEdit6"), Panel2);
    Edit1 = named<QLineEdit>(QStringLiteral("Edit1"), Panel2);
    // Read-only and not bound to a column: its text is worked out by m_input.correctRate().
    Edit1->setReadOnly(true);
    DBMemo2 = named<QPlainTextEdit>(QStringLiteral("DBMemo2"), Panel2);
    DBMemo2->setMaximumHeight(90);
    DBComboBox1 = named<QComboBox>(QStringLiteral("DBComboBox1"), Panel2);
    // Editable, so that a chapter named otherwise by an earlier import is shown as it is.
    DBComboBox1->setEditable(true);
    DBComboBox1->addItems(BankSelection::chapters());
    // Adding entries to an empty combo box selects the first one; -1 takes that back so that no
    // chapter appears chosen.
    DBComboBox1->setCurrentIndex(-1);
    BitBtn3 = namedButton(QStringLiteral("查詢"), QStringLiteral("BitBtn3"), Panel2);

    auto *fields = new QFormLayout;
    fields->addRow(AccessibleNames::captionFor(QStringLiteral("題目"), DBMemo1), DBMemo1);
    const std::pair<QString, QLineEdit *> rows[] = {
        {QStringLiteral("A"), DBEdit1},    {QStringLiteral("B"), DBEdit2},
        {QStringLiteral("C"), DBEdit3},    {QStringLiteral("D"), DBEdit4},
        {QStringLiteral("答案"), DBEdit5}, {QStringLiteral("配分"), DBEdit6},
        {QStringLiteral("答對率"), Edit1}};
    for (const auto &[caption, edit] : rows)
        fields->addRow(AccessibleNames::captionFor(caption, edit), edit);
    fields->addRow(AccessibleNames::captionFor(QStringLiteral("詳答"), DBMemo2), DBMemo2);
    auto *chapter = new QHBoxLayout;
    chapter->addWidget(DBComboBox1, 1);
    chapter->addWidget(BitBtn3);
    fields->addRow(AccessibleNames::captionFor(QStringLiteral("章節"), DBComboBox1), chapter);

    bind(DBMemo1, QStringLiteral("Question"));
    bind(DBEdit1, QStringLiteral("ChoiceA"));
    bind(DBEdit2, QStringLiteral("ChoiceB"));
    bind(DBEdit3, QStringLiteral("ChoiceC"));
    bind(DBEdit4, QStringLiteral("ChoiceD"));
    bind(DBEdit5, QStringLiteral("Answer"));
    bind(DBEdit6, QStringLiteral("score"));
    bind(DBMemo2, QStringLiteral("Ansdetail"));
    // currentTextChanged also fires when DataSource1DataChange sets the text, and m_showing
    // filters that case out. Otherwise merely showing an item would write to it.
    connect(DBComboBox1, &QComboBox::currentTextChanged, this, [this](const QString &chapter) {
        if (m_showing)
            return;
        m_typing = true;
        m_input.type(QStringLiteral("Chapter"), chapter);
        m_typing = false;
    });
    connect(BitBtn3, &QPushButton::clicked, this, &TFAdditem::BitBtn3Click);

    NavFirst = namedButton(QStringLiteral("|<"), QStringLiteral("NavFirst"), Panel2);
    NavPrior = namedButton(QStringLiteral("<"), QStringLiteral("NavPrior"), Panel2);
    NavNext = namedButton(QStringLiteral(">"), QStringLiteral("NavNext"), Panel2);
    NavLast = namedButton(QStringLiteral(">|"), QStringLiteral("NavLast"), Panel2);
    NavInsert = namedButton(QStringLiteral("+"), QStringLiteral("NavInsert"), Panel2);
    NavDelete = namedButton(QStringLiteral("-"), QStringLiteral("NavDelete"), Panel2);
    NavEdit = namedButton(QStringLiteral("▲"), QStringLiteral("NavEdit"), Panel2);
    const std::pair<QPushButton *, QString> nav[] = {
        {NavFirst, QStringLiteral("第一筆")},    {NavPrior, QStringLiteral("前一筆")},
        {NavNext, QStringLiteral("下一筆")},     {NavLast, QStringLiteral("最後一筆")},
        {NavInsert, QStringLiteral("新增試題")}, {NavDelete, QStringLiteral("刪除試題")},
        {NavEdit, QStringLiteral("編輯試題")}};
    auto *navigator = new QHBoxLayout;
    for (const auto &[b, name] : nav) {
        b->setAccessibleName(name);
        ScreenFit::fitToCaption(*b);
        navigator->addWidget(b);
    }
    navigator->addStretch();
    // The four moving buttons only shift the data set's cursor. The fields follow through the
    // signals connected in the constructor, so no refresh is called here.
    ClientDataSet *bank = CM1->CDSNaExam;
    connect(NavFirst, &QPushButton::clicked, this, [bank] { bank->first(); });
    connect(NavPrior, &QPushButton::clicked, this, [bank] { bank->prior(); });
    connect(NavNext, &QPushButton::clicked, this, [bank] { bank->next(); });
    connect(NavLast, &QPushButton::clicked, this, [bank] { bank->last(); });
    connect(NavInsert, &QPushButton::clicked, this, [this] { m_input.insert(); });
    connect(NavDelete, &QPushButton::clicked, this, &TFAdditem::NavDeleteClick);
    connect(NavEdit, &QPushButton::clicked, this, [this] { m_input.edit(); });

    BitBtn4 = namedButton(QStringLiteral("試題更新"), QStringLiteral("BitBtn4"), Panel2);
    BitBtn5 = namedButton(QStringLiteral("選題"), QStringLiteral("BitBtn5"), Panel2);
    connect(BitBtn4, &QPushButton::clicked, this, &TFAdditem::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFAdditem::BitBtn5Click);
    auto *commands = new QHBoxLayout;
    commands->addWidget(BitBtn4);
    commands->addWidget(BitBtn5);
    commands->addStretch();

    auto *layout = new QVBoxLayout(Panel2);
    layout->addLayout(fields);
    layout->addLayout(navigator);
    layout->addLayout(commands);
}

// textEdited fires for the user's typing and not for setText, so this handler needs no m_showing
// check, and the setText inside it does not call it again.
void TFAdditem::bind(QLineEdit *edit, const QString &field)
{
    const bool answer = field == QStringLiteral("Answer");
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field, answer](const QString &typed) {
        QString text = typed;
        if (answer && text != text.toUpper()) {
            // setText moves the caret to the end, so its place is kept: a "b" typed into the
            // answer becomes "B" with the caret where it was.
            const int caret = edit->cursorPosition();
            text = text.toUpper();
            edit->setText(text);
            edit->setCursorPosition(caret);
        }
        // Writing to the row can raise the data set's signals. With m_typing set,
        // DataSource1DataChange ignores them and does not rewrite the field under the user's
        // caret.
        m_typing = true;
        m_input.type(field, text);
        m_typing = false;
    });
}

// textChanged fires for setPlainText as well as for typing, so unlike the line edits a memo needs
// the m_showing check to keep displayed text from being written back.
void TFAdditem::bind(QPlainTextEdit *memo, const QString &field)
{
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, field] {
        if (m_showing)
            return;
        m_typing = true;
        m_input.type(field, memo->toPlainText());
        m_typing = false;
    });
}

void TFAdditem::FormActivate()
{
    setWindowTitle(m_input.caption());
}

// The year is read with toInt, so a text that is not a number gives 0.
BankSelection TFAdditem::selection() const
{
    return {ComboBox1->currentText(), ComboBox2->currentText().toInt(), ComboBox3->currentText(),
            ComboBox4->currentText()};
}

// Copies the current row into the fields, the title and the picture. A closed or empty data set
// counts as having no current item, and each field is then emptied rather than left with the
// previous item's text.
void TFAdditem::DataSource1DataChange()
{
    // The first text typed into an empty paper inserts the row it goes into.
    if (m_typing)
        return;
    const ClientDataSet &bank = *CM1->CDSNaExam;
    const bool current = bank.isActive() && !bank.isEmpty();
    const auto text = [&bank, current](const char *field) {
        return current ? bank.text(QString::fromLatin1(field)) : QString();
    };
    // Held during the block below, because filling the memos and the chapter box fires the same
    // signals as typing.
    m_showing = true;
    DBMemo1->setPlainText(text("Question"));
    DBEdit1->setText(text("ChoiceA"));
    DBEdit2->setText(text("ChoiceB"));
    DBEdit3->setText(text("ChoiceC"));
    DBEdit4->setText(text("ChoiceD"));
    // Trimmed, since a padded stored value would otherwise show its blanks in the field.
    DBEdit5->setText(text("Answer").trimmed());
    DBEdit6->setText(text("score"));
    DBMemo2->setPlainText(text("Ansdetail"));
    DBComboBox1->setCurrentText(text("Chapter").trimmed());
    m_showing = false;
    Edit1->setText(m_input.correctRate());
    // An empty caption leaves the window title as it was.
    const QString caption = m_input.itemCaption();
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // Cleared before the fetch so that an item without a picture does not go on showing the
    // previous one.
    Panel3->clearPicture();
    // An isimage of 0 or less means no picture, and nothing is fetched.
    const int isimage = current ? bank.integer(QStringLiteral("isimage")) : 0;
    if (isimage > 0)
        Panel3->setPicture(PictureFetch(UseCaseContext::current()).fetchStored(isimage, false));
}

QStringList TFAdditem::boxLines() const
{
    return TextLines::split(typedText(*Memo1));
}

// The cursor goes to the start so that the box shows the first lines of the text.
void TFAdditem::showBoxLines(const QStringList &lines)
{
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::Start);
}

// A result can carry one main message and a list of further ones; the main one is shown first and
// empty ones are left out.
void TFAdditem::showMessages(const BankInput::Result &result)
{
    ShowMessageIfAny(result.message);
    for (const QString &message : result.messages)
        ShowMessageIfAny(message);
}

// Lists the paper named by the selectors. When the step is Nothing, the panel and the import box
// stay as they are.
void TFAdditem::BitBtn1Click()
{
    const BankInput::Result listed = m_input.list(selection());
    if (listed.step == BankInput::Nothing)
        return;
    Panel2->show();
    // The example goes only once. After that the box belongs to the user, and later searches leave
    // its text alone.
    if (m_presetKept) {
        m_presetKept = false;
        Memo1->clear();
    }
    showMessages(listed);
    // Called directly, so the fields match the data set whether or not the listing raised a
    // signal.
    DataSource1DataChange();
}

// Deletes the selected paper's items after the question. A refusal, or having nothing to do,
// returns before the import box is emptied.
void TFAdditem::BitBtn2Click()
{
    const BankInput::Result deleted = m_input.deleteAll(selection(), yes);
    if (deleted.step == BankInput::Declined || deleted.step == BankInput::Nothing)
        return;
    Panel2->show();
    Memo1->clear();
    m_presetKept = false;
    showMessages(deleted);
    DataSource1DataChange();
}

// Lists by the selectors plus the text in the chapter box. The import box and its example are not
// touched, unlike in BitBtn1Click.
void TFAdditem::BitBtn3Click()
{
    const BankInput::Result listed = m_input.listChapter(selection(), DBComboBox1->currentText());
    showMessages(listed);
    if (listed.step != BankInput::Nothing)
        DataSource1DataChange();
}

void TFAdditem::NavDeleteClick()
{
    showMessages(m_input.deleteCurrent(yes));
}

// Hands over what the fields show, each with its column name and the caption the user knows it by.
// The score is passed separately as text.
void TFAdditem::BitBtn4Click()
{
    const QVector<FieldWidths::Entry> typed = {
        {QStringLiteral("Question"), QStringLiteral("題目"), DBMemo1->toPlainText()},
        {QStringLiteral("ChoiceA"), QStringLiteral("A"), DBEdit1->text()},
        {QStringLiteral("ChoiceB"), QStringLiteral("B"), DBEdit2->text()},
        {QStringLiteral("ChoiceC"), QStringLiteral("C"), DBEdit3->text()},
        {QStringLiteral("ChoiceD"), QStringLiteral("D"), DBEdit4->text()},
        {QStringLiteral("Answer"), QStringLiteral("答案"), DBEdit5->text()},
        {QStringLiteral("Ansdetail"), QStringLiteral("詳答"), DBMemo2->toPlainText()}};
    showMessages(m_input.save(typed, DBEdit6->text()));
}

// Passes the number of lines now in the box and appends the item that comes back. An empty item
// means there is nothing to add.
void TFAdditem::BitBtn5Click()
{
    const QStringList item = m_input.collected(int(boxLines().size()));
    if (item.isEmpty())
        return;
    Memo1->appendPlainText(item.join(QLatin1Char('\n')));
}

// The box is emptied before the file is chosen, so cancelling the dialog or a failed load leaves
// it empty.
void TFAdditem::BitBtn6Click()
{
    Memo1->clear();
    BitBtn7->setEnabled(true);
    const QString path = chooseTextFile ? chooseTextFile() : QString();
    if (path.isEmpty())
        return;
    const ChoiceText::Loaded loaded = m_input.load(path);
    if (!loaded.ok) {
        ShowMessage(loaded.message);
        return;
    }
    Memo1->setPlainText(loaded.lines.join(QLatin1Char('\n')));
    // Brings the first item into view when more than one line was loaded.
    if (loaded.lines.size() > 1)
        Memo1->moveCursor(QTextCursor::Start);
    // A load that succeeded can still bring a message, so it is shown after the text.
    ShowMessageIfAny(loaded.message);
}

// Replaces the box text with the stripped lines. When stripping is refused, the text stays as
// typed and the reason is shown.
void TFAdditem::BitBtn7Click()
{
    const ChoiceText::Stripped stripped = BankInput::strip(boxLines());
    if (!stripped.ok) {
        ShowMessage(stripped.message);
        return;
    }
    showBoxLines(stripped.lines);
}

// Sends the box as it stands to the paper of the current selectors; the fields of the item panel
// take no part.
void TFAdditem::BitBtn8Click()
{
    showMessages(m_input.upload(boxLines(), selection()));
}

void TFAdditem::BitBtn9Click()
{
    Panel4->show();
    Panel4->raise();
}

// A picture belongs to an item of the bank, so choosing one is refused while the data set is
// closed.
void TFAdditem::BitBtn11Click()
{
    if (!CM1->CDSNaExam->isActive()) {
        ShowMessage(QStringLiteral("題庫未開起資料!"));
        return;
    }
    Panel3->SelectClick();
}

void TFAdditem::BitBtn12Click()
{
    const PictureUpload::Result uploaded = m_upload.upload(PictureUpload::Bank, Panel3->picture());
    ShowMessageIfAny(uploaded.message);
    // Refreshes only after a finished upload, so the picture is fetched again by the isimage now
    // in the row.
    if (uploaded.step == PictureUpload::Done)
        DataSource1DataChange();
}

void TFAdditem::BitBtn13Click()
{
    ClientDataSet &bank = *CM1->CDSNaExam;
    // A closed or empty data set is treated like an item without a picture, so it ends in the same
    // message.
    const int isimage = bank.isActive() && !bank.isEmpty() ? bank.integer(QStringLiteral("isimage")) : 0;
    if (isimage <= 0) {
        Panel3->clearPicture();
        ShowMessage(QStringLiteral("該試題目前沒有圖片!"));
        return;
    }
    Panel3->setPicture(PictureFetch(UseCaseContext::current()).fetchStored(isimage, false));
    // The row is put into editing only after a picture was found; the branch above returns first.
    m_input.edit();
}

// The stamping connection is cut before the data set is closed, so closing cannot reach the
// selectors through it. The exit button arrives here through reject.
void TFAdditem::done(int result)
{
    QObject::disconnect(m_stamping);
    CM1->CDSNaExam->close();
    QDialog::done(result);
}
