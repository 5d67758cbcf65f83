/*
 * Holds one picture, fills it from a file or the clipboard, and shows it scaled in a label. Both
 * sources take their limits from the member's upload rules and end in setPicture(), which keeps
 * the stored image and the label in step. Uploading and the reaction to a double click are left to
 * whoever receives the signals.
 */
#include "PictureTool.h"

#include "dialogs/Dialogs.h"
#include "forms/AccessibleNames.h"
#include "PictureFile.h"

#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace xumexam;

// The member is fixed for the life of the tool and decides the limits of each later load. Child
// widgets and the menu belong to the tool and are deleted with it.
PictureTool::PictureTool(PictureUpload::Member member, const QString &clipboardEntry, QWidget *parent)
    : QGroupBox(QStringLiteral("圖片工具"), parent), Image1(new QLabel(this)),
      SelectButton(new QPushButton(QStringLiteral("選圖"), this)),
      UploadButton(new QPushButton(QStringLiteral("圖片上傳"), this)),
      CloseButton(new QPushButton(QStringLiteral("關      閉"), this)), m_member(member)
{
    setObjectName(QStringLiteral("PictureTool"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("圖片"));
    Image1->setScaledContents(true);
    Image1->setMinimumSize(120, 90);
    Image1->setFrameShape(QFrame::Box);
    // A QLabel has no double-click signal, so its events are routed through eventFilter().
    Image1->installEventFilter(this);
    SelectButton->setObjectName(QStringLiteral("SelectButton"));
    UploadButton->setObjectName(QStringLiteral("UploadButton"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    AccessibleNames::nameButtonsByCaption(this);
    // Comes after the naming by caption so that this name is the one that stays.
    CloseButton->setAccessibleName(QStringLiteral("關閉圖片工具"));
    // Without a caption no menu is made: clipboardMenu() then returns null and the button keeps
    // its default context-menu handling.
    if (!clipboardEntry.isEmpty()) {
        m_menu = new QMenu(this);
        m_menu->addAction(clipboardEntry, this, &PictureTool::ClipboardClick);
        SelectButton->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(SelectButton, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &at) { m_menu->popup(SelectButton->mapToGlobal(at)); });
    }
    chooseFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("選圖"), QDir::currentPath(),
                                            QStringLiteral("jpg files (*.jpg *.JPG *.jpeg *.JPEG *.Jpg);;"
                                                           "bmp files (*.bmp *.BMP *.Bmp)"));
    };
    connect(SelectButton, &QPushButton::clicked, this, &PictureTool::SelectClick);
    connect(UploadButton, &QPushButton::clicked, this, &PictureTool::uploadRequested);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::hide);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {SelectButton, UploadButton, CloseButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 1);
    layout->addLayout(buttons);
}

void PictureTool::setPicture(const QImage &picture)
{
    // The full-size image is kept apart from the label's pixmap, so scaling on screen does not
    // alter what picture() returns. A null image empties both.
    m_picture = picture;
    if (picture.isNull())
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(picture));
}

void PictureTool::clearPicture()
{
    setPicture(QImage());
}

void PictureTool::SelectClick()
{
    // The old picture goes before the dialog opens, so neither a cancelled choice nor a refusal
    // leaves it ready for upload by mistake.
    clearPicture();
    const QString path = chooseFile ? chooseFile() : QString();
    if (path.isEmpty())
        return;
    const PictureUpload::Rules rule = PictureUpload::rules(m_member);
    const PictureFile::Loaded loaded =
        PictureFile::load(path, rule.limit, rule.sizeMessage, rule.bmpLimit, rule.bmpSizeMessage);
    ShowMessageIfAny(loaded.message);
    // On a refusal the loaded picture is null, which leaves the box cleared.
    setPicture(loaded.picture);
}

void PictureTool::ClipboardClick()
{
    const PictureUpload::Rules rule = PictureUpload::rules(m_member);
    // The clipboard does not tell a file format, so the limit for JPEG files is the one applied.
    const PictureFile::Loaded loaded = PictureFile::fromClipboard(
        QGuiApplication::clipboard()->image(), rule.limit, rule.sizeMessage, m_clipboardMessage);
    ShowMessageIfAny(loaded.message);
    // Unlike a refused file, a refused clipboard leaves the present picture in place.
    if (!loaded.picture.isNull())
        setPicture(loaded.picture);
}

bool PictureTool::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT pictureDoubleClicked();
        // Returning true ends the handling here, so the label does not receive the double click;
        // other events go on to the base class.
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}
