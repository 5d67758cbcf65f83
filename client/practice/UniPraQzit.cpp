/*
 * Shows three ways to draw a practice paper, each in its own panel, and opens the practice window
 * when a draw succeeds. The constructor builds the widgets once; FormActivate then places them and
 * refills the year and course lists, both when the window is shown and after a practice ends. The
 * three draw buttons pass their fields to the selection object and give its result to one common
 * method, which shows the message and runs the practice.
 */
#include "UniPraQzit.h"

#include "ClientModuleUnit1.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalRunner.h"
#include "forms/AccessibleNames.h"
#include "PracticeLength.h"
#include "UnitNaExamPra.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace xumexam;

namespace {

const QColor kSkyBlue(0xa6, 0xca, 0xf0);
const QSize kPanel(760, 90);

QFont formFont(int pointSize = 12)
{
    QFont font;
    font.setFamilies({QStringLiteral("微軟正黑體"), QStringLiteral("Noto Sans CJK TC")});
    font.setPointSize(pointSize);
    return font;
}

QFrame *makePanel(QWidget *parent, const QString &name)
{
    // The panel is in no layout of the window, so FormActivate gives it its place and size. Its
    // own layout has to be a QHBoxLayout, because addButton casts to that type.
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    return panel;
}

QComboBox *addList(QFrame *panel, const QString &caption, int width)
{
    auto *list = new QComboBox(panel);
    list->setMinimumWidth(width);
    // The caption is added before the list and therefore stands to its left.
    panel->layout()->addWidget(AccessibleNames::captionFor(caption, list));
    panel->layout()->addWidget(list);
    return list;
}

QPushButton *addButton(QFrame *panel, const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption, panel);
    button->setObjectName(name);
    // In a dialog, push buttons are auto-default, and Enter in a keyword field could press one of
    // them and start a draw.
    button->setAutoDefault(false);
    // The stretch takes up the free width and pushes the button to the panel's right edge.
    static_cast<QHBoxLayout *>(panel->layout())->addStretch();
    panel->layout()->addWidget(button);
    return button;
}

// The decorative picture along the bottom, drawn rather than shipped.
QPixmap decoration(const QSize &size)
{
    // A new pixmap has undefined content, so the gradient must fill the whole rectangle before the
    // text is drawn.
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QLinearGradient strip(0, 0, size.width(), 0);
    strip.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    strip.setColorAt(1, kSkyBlue);
    painter.fillRect(pixmap.rect(), strip);
    painter.setFont(formFont(14));
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect().adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("國家考試練習  License Test Practice"));
    return pixmap;
}

} // namespace

// m_selection is built from m_context, so m_context has to stay declared before it in the class.
// Building the selection also sets the practice length in the shared module.
TFPraQuiz::TFPraQuiz(QWidget *parent)
    : QDialog(parent, Qt::Window), m_context(UseCaseContext::current()), m_selection(m_context)
{
    setObjectName(QStringLiteral("FPraQuiz"));
    setWindowTitle(QStringLiteral("國考練習選題頁面"));
    setFont(formFont());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kSkyBlue);
    setPalette(palette);
    resize(1024, 768);
    setWindowState(Qt::WindowMaximized);

    Panel1 = makePanel(this, QStringLiteral("Panel1"));
    ComboBox1 = addList(Panel1, QStringLiteral("考試年度:"), 80);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = addList(Panel1, QStringLiteral("考試科目: "), 200);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox3 = addList(Panel1, QStringLiteral("考試類型: "), 90);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    Button1 = addButton(Panel1, QStringLiteral("指定選題"), QStringLiteral("Button1"));

    Panel2 = makePanel(this, QStringLiteral("Panel2"));
    ComboBox4 = addList(Panel2, QStringLiteral("考試科目: "), 200);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    Button2 = addButton(Panel2, QStringLiteral("隨機選題"), QStringLiteral("Button2"));

    Panel3 = makePanel(this, QStringLiteral("Panel3"));
    // The field is made before its caption because captionFor takes the field the caption belongs
    // to.
    Edit1 = new QLineEdit(Panel3);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Panel3->layout()->addWidget(AccessibleNames::captionFor(QStringLiteral("題目關鍵字: "), Edit1));
    Panel3->layout()->addWidget(Edit1);
    ComboBox5 = new QComboBox(Panel3);
    ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
    ComboBox5->setAccessibleName(QStringLiteral("關鍵字連接"));
    ComboBox5->addItems({QStringLiteral("And"), QStringLiteral("Or")});
    Panel3->layout()->addWidget(ComboBox5);
    Edit2 = new QLineEdit(Panel3);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setAccessibleName(QStringLiteral("第二個題目關鍵字"));
    Panel3->layout()->addWidget(Edit2);
    Button3 = addButton(Panel3, QStringLiteral("關鍵詞選題"), QStringLiteral("Button3"));

    BitBtn1 = new QPushButton(QStringLiteral("離 開"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn1->resize(160, 40);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("國考練習"));

    // Runs once all the buttons exist; a button added after this call would not be covered.
    AccessibleNames::nameButtonsByCaption(this);
    connect(Button1, &QPushButton::clicked, this, &TFPraQuiz::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFPraQuiz::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFPraQuiz::Button3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFPraQuiz::BitBtn1Click);
    // Comes last, because it fills ComboBox3, which must exist by then.
    FormCreate();
}

void TFPraQuiz::FormCreate()
{
    // The types depend on the department alone and are filled once, so the chosen type survives a
    // practice, unlike the year and the courses, which FormActivate resets.
    ComboBox3->clear();
    ComboBox3->addItems(m_selection.examTypes());
    ComboBox3->setCurrentIndex(0);
}

// Shown, and back from a practice session; a message box closing leaves the choices as they are.
void TFPraQuiz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Rebuilds what depends on the window's size and on the shared module: the title, the positions,
// the years and the courses. Running it again is harmless to the lists, since each is cleared
// before it is filled, but the user's year and course choices are replaced by the presets.
void TFPraQuiz::FormActivate()
{
    const TCM1 &module = m_context.module;
    setWindowTitle(QStringLiteral("國考練習選題頁面 |使用者: ") + module.UserName + QStringLiteral("| ") +
                   QStringLiteral("學/職號: ") + module.UserID);
    const int width = this->width() > 0 ? this->width() : 1024;
    // The designed width, or wider where the captions in the font at hand need it.
    int panelWidth = kPanel.width();
    // All three panels get the width of the widest one, so that their edges line up.
    for (const QFrame *panel : {Panel1, Panel2, Panel3})
        panelWidth = qMax(panelWidth, panel->minimumSizeHint().width());
    for (QFrame *panel : {Panel1, Panel2, Panel3})
        panel->resize(panelWidth, kPanel.height());
    // In a window 1920 wide with panels of 760, the left edge is (1920 - 760) / 2 = 580. The
    // panels then start at heights 120, 211 and 302, and the leave button stands at 1180, 408,
    // flush with their right edge.
    Panel1->move((width - panelWidth) / 2, 120);
    Panel2->move(Panel1->x(), Panel1->y() + kPanel.height() + 1);
    Panel3->move(Panel1->x(), Panel2->y() + kPanel.height() + 1);
    BitBtn1->move(Panel1->x() + panelWidth - BitBtn1->width(), Panel3->y() + kPanel.height() + 16);
    // The geometry is set before the picture is made, because the picture is drawn in the label's
    // new size.
    Image1->setGeometry(0, height() - 60, width, 60);
    Image1->setPixmap(decoration(Image1->size()));

    ComboBox1->clear();
    for (const int year : PracticeLength::years(module.ExamYear))
        ComboBox1->addItem(QString::number(year));
    // The year is selected by its text, so it must be among the entries just added; in a list
    // without it the selection would not move.
    ComboBox1->setCurrentText(QString::number(module.ExamYear));

    QString failure;
    // When the courses cannot be read the list is empty. Both boxes then stay empty and the
    // failure is shown at the end, with the window already laid out.
    const QStringList courses = m_selection.courses(&failure);
    ComboBox2->clear();
    ComboBox4->clear();
    ComboBox2->addItems(courses);
    ComboBox4->addItems(courses);
    // The chosen paper's list offers its second course; the random paper's list none.
    ComboBox2->setCurrentIndex(courses.size() > 1 ? 1 : -1);
    // Adding entries to an empty box selects the first one, so the selection has to be taken back.
    // The random draw then refuses until the user picks a course.
    ComboBox4->setCurrentIndex(-1);
    ShowMessageIfAny(failure);
}

void TFPraQuiz::Button1Click()
{
    // With no year selected the text is empty and toInt gives 0, which drawChosen answers by doing
    // nothing.
    showDrawn(m_selection.drawChosen(ComboBox1->currentText().toInt(), ComboBox2->currentText(),
                                     ComboBox3->currentText()));
}

void TFPraQuiz::Button2Click()
{
    showDrawn(m_selection.drawRandom(ComboBox4->currentText()));
}

void TFPraQuiz::Button3Click()
{
    showDrawn(m_selection.drawByKeywords(Edit1->text(), Edit2->text(), ComboBox5->currentText()));
}

void TFPraQuiz::showDrawn(const PracticeSelection::Result &drawn)
{
    // The message comes first for every outcome: after a successful draw it tells the size and
    // total, otherwise it says why no practice opens.
    ShowMessageIfAny(drawn.message);
    if (drawn.step != PracticeSelection::Drawn)
        return;
    // The window is made only after the draw, since its constructor reads the drawn rows. It lives
    // on the stack and is gone when this method returns, so nothing may keep a pointer to it.
    TFNaExamPra practice;
    ShowModal(practice);
    FormActivate();
}

void TFPraQuiz::BitBtn1Click()
{
    close();
}
