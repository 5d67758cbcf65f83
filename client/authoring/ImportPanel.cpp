/*
 * Lets the user load, edit, strip and upload prepared items in one text box. The box is the only
 * store of the text: loading fills it, stripping rewrites it, and uploading reads whatever it
 * holds at that moment. The stages therefore need no fixed order here, and edits made by hand
 * between them count. The import object does the loading and uploading and hands back messages,
 * which this panel shows. A successful upload hides the panel and tells listeners how many items
 * went in.
 */
#include "ImportPanel.h"

#include "dialogs/Dialogs.h"
#include "forms/NamedWidgets.h"
#include "forms/TypedText.h"
#include "text/TextLines.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

// An example to be replaced; unchanged it does not pass the checks.
const QStringList kPreset = {QStringLiteral("<選擇題出題格式範例如下>"),
                             QStringLiteral("001下列有關治療活動與所屬介入階段的配對，何者正確？ "),
                             QStringLiteral("(A) 在家中煮菜－目的性活動 "),
                             QStringLiteral("(B) 在治療床上練習坐立平衡－職能活動 "),
                             QStringLiteral("(C) 滑車運動－增進能力性（enabling）活動 "),
                             QStringLiteral("(D) 拼形狀板－附屬（adjunctive）方法"),
                             QStringLiteral("Ans A"),
                             QStringLiteral("Sco 1.5"),
                             QString(),
                             QStringLiteral("002 從那一脊髓神經節以下，受傷時就不會影響呼吸功能？"),
                             QStringLiteral("(A) 腰髓第二節"),
                             QStringLiteral("(B) 胸髓第二節"),
                             QStringLiteral("(C) 胸髓第六節"),
                             QStringLiteral("(D) 胸髓第十二節"),
                             QStringLiteral("Ans B"),
                             QStringLiteral("Sco 1.5")};

} // namespace

// The buttons and the box are children of the panel, so Qt deletes them with it. The panel starts
// hidden and open() brings it up.
ImportPanel::ImportPanel(UseCaseContext context, QWidget *parent)
    : QGroupBox(QStringLiteral("匯入試題"), parent), Memo(new QPlainTextEdit(this)),
      LoadButton(namedButton(QStringLiteral("讀入.TXT檔"), QStringLiteral("ImportLoad"), this)),
      StripButton(namedButton(QStringLiteral("去標"), QStringLiteral("ImportStrip"), this)),
      UploadButton(namedButton(QStringLiteral("試題上傳"), QStringLiteral("ImportUpload"), this)),
      SymbolButton(namedButton(QStringLiteral("特殊符號"), QStringLiteral("ImportSymbols"), this)),
      CloseButton(namedButton(QStringLiteral("關 閉"), QStringLiteral("ImportClose"), this)),
      m_import(context)
{
    setObjectName(QStringLiteral("ImportPanel"));
    setAutoFillBackground(true);
    Memo->setObjectName(QStringLiteral("ImportMemo"));
    Memo->setAccessibleName(QStringLiteral("匯入試題內容"));
    // Without wrapping, one line on screen is one line of the text that is split for stripping and
    // uploading.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setPlainText(kPreset.join(QLatin1Char('\n')));
    SymbolButton->setAccessibleName(QStringLiteral("匯入試題特殊符號"));
    CloseButton->setAccessibleName(QStringLiteral("關閉匯入試題"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {LoadButton, StripButton, UploadButton, SymbolButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    // Set before any click can arrive. LoadClick() goes through this function object, so replacing
    // it changes the choice of file without touching the handler.
    chooseTextFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("讀入.TXT檔"), QDir::currentPath(),
                                            QStringLiteral("文字檔 (*.txt *.TXT);;所有檔案 (*)"));
    };
    connect(LoadButton, &QPushButton::clicked, this, &ImportPanel::LoadClick);
    connect(StripButton, &QPushButton::clicked, this, &ImportPanel::StripClick);
    connect(UploadButton, &QPushButton::clicked, this, &ImportPanel::UploadClick);
    connect(SymbolButton, &QPushButton::clicked, this, &ImportPanel::symbolsRequested);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::hide);
    // An explicit hide keeps the panel out of sight when its parent is shown; otherwise Qt would
    // show it along with the parent.
    hide();
}

bool ImportPanel::open()
{
    // The import decides whether the panel may appear. On any step but Done its message is shown
    // and the panel's visibility stays as it was.
    const ChoiceImport::Result opened = m_import.open();
    if (opened.step != ChoiceImport::Done) {
        ShowMessage(opened.message);
        return false;
    }
    // Position and size are fixed in the parent's coordinates, reaching from x 5 to 1015 and from
    // y 180 to 710. raise() then puts the panel above sibling widgets that share this area.
    setGeometry(5, 180, 1010, 530);
    show();
    raise();
    return true;
}

QStringList ImportPanel::lines() const
{
    // Reads the box afresh on each call, so callers get the present text and not the lines last
    // loaded.
    return TextLines::split(typedText(*Memo));
}

void ImportPanel::showLines(const QStringList &lines)
{
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
    Memo->moveCursor(QTextCursor::Start);
}

void ImportPanel::LoadClick()
{
    // Emptied before the dialog opens: a cancelled choice or a refused file leaves the box empty,
    // not with the former text.
    Memo->clear();
    StripButton->setEnabled(true);
    // An unset function object counts as a cancelled choice; calling it would throw
    // std::bad_function_call.
    const QString path = chooseTextFile ? chooseTextFile() : QString();
    if (path.isEmpty())
        return;
    const ChoiceText::Loaded loaded = m_import.load(path);
    if (!loaded.ok) {
        ShowMessage(loaded.message);
        return;
    }
    Memo->setPlainText(loaded.lines.join(QLatin1Char('\n')));
    if (loaded.lines.size() > 1)
        Memo->moveCursor(QTextCursor::Start);
    // A load that succeeded can still carry a message, shown once the text is in place.
    ShowMessageIfAny(loaded.message);
}

void ImportPanel::StripClick()
{
    // Works on the whole text at once. A refusal returns before showLines(), so the user's text
    // stays untouched for correction.
    const ChoiceText::Stripped stripped = ChoiceText::strip(lines(), ChoiceText::Format::exam());
    if (!stripped.ok) {
        ShowMessage(stripped.message);
        return;
    }
    showLines(stripped.lines);
}

void ImportPanel::UploadClick()
{
    // The import puts its question through this callback and so needs no dialog of its own. Any
    // answer but Yes counts as no.
    const ChoiceImport::Result result = m_import.upload(
        lines(), [](const QString &question) { return MessageDlg(question) == Dialogs::Yes; });
    ShowMessageIfAny(result.message);
    for (const QString &message : result.messages)
        ShowMessageIfAny(message);
    // Messages are shown for failures too, but only Done goes further; otherwise the panel stays
    // open with its text so that the user can correct it and try again.
    if (result.step != ChoiceImport::Done)
        return;
    // Hidden before the signal, so directly connected slots run with the panel already out of the
    // way.
    hide();
    emit uploaded(result.count);
}
