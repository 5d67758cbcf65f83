#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class PaperTextBox;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The pieces the paper forms (the exam session, the practice) are built of, so both look and
// behave alike.
namespace PaperWidgets {

QFont paperFont(int pointSize = 10);
// What the candidate reads and writes is set larger than the captions.
void setReadingFont(QWidget *box);
void fill(QWidget *widget, const QColor &colour);
// A band of controls side by side at geometry.
QFrame *makeBand(QWidget *parent, const QRect &geometry);
// Enter belongs to the box that has the focus, never to a button of the form.
QPushButton *makeButton(const QString &caption, QWidget *parent);
QLabel *makeValue(QWidget *parent);
// A caption label and its value, side by side in a band.
QLabel *addCaptionedValue(QFrame *band, const QString &caption);
QComboBox *addHeaderSelector(QFrame *band, const QString &caption, int width);
void showOneEntry(QComboBox *selector, const QString &entry);
PaperTextBox *makeReadOnlyText(QWidget *parent);
// The mark selector "輔助作答註記" in a sunken frame, its entries "▲", "●", "■", "不註記" (0 to 3,
// PaperNavigation::markIndex) in group.
QFrame *makeMarkSelector(QWidget *parent, QButtonGroup *group);
// Checks the button of index, or none for an index without a button.
void checkButton(QButtonGroup *group, int index);

// A row of buttons moving through the items: to the first, the one before, the one after, the
// last, and the practice's "取消作答" where it has a caption. Each form gives its own captions.
struct NavigationCaptions
{
    QString first;
    QString prior;
    QString next;
    QString last;
    QString cancel;
    // Where the first's and the last's captions do not say it: their tool tips and accessible names.
    QString firstTip;
    QString lastTip;
};
struct NavigationGroup
{
    QFrame *frame;
    QPushButton *first;
    QPushButton *prior;
    QPushButton *next;
    QPushButton *last;
    QPushButton *cancel; // none without a caption
};
NavigationGroup makeNavigation(QWidget *parent, const NavigationCaptions &captions);

} // namespace PaperWidgets
