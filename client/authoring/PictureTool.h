#pragma once

#include "PictureUpload.h"

#include <functional>
#include <QGroupBox>
#include <QImage>

class QLabel;
class QMenu;
class QPushButton;

// The picture tool every authoring form carries: the picture box (stretched), "選圖" with, where
// the member has one, a pop-up that takes the clipboard's picture, "圖片上傳" and "關      閉". It
// loads and checks pictures itself (PictureFile, under the member's limit); the upload is the
// form's, which it asks for with uploadRequested().
class PictureTool : public QGroupBox
{
    Q_OBJECT
public:
    using ChooseFile = std::function<QString()>;

    // clipboardEntry: the caption of the pop-up on "選圖"; empty for none.
    PictureTool(PictureUpload::Member member, const QString &clipboardEntry, QWidget *parent);

    QLabel *Image1;
    QPushButton *SelectButton; // "選圖"
    QPushButton *UploadButton; // "圖片上傳"
    QPushButton *CloseButton;  // "關      閉"

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    void clearPicture();

    // "選圖": the chosen file in the box, or its refusal shown (the box stays cleared).
    void SelectClick();
    // The pop-up: the clipboard's picture in the box; clipboardMessage when it has none.
    void ClipboardClick();
    QMenu *clipboardMenu() const { return m_menu; }
    // What a clipboard without a picture is told (the essay editor has its own words).
    void setClipboardMessage(const QString &message) { m_clipboardMessage = message; }

    // The file dialog; tests put their own choice here.
    ChooseFile chooseFile;

Q_SIGNALS:
    void uploadRequested();
    void pictureDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PictureUpload::Member m_member;
    QImage m_picture;
    QMenu *m_menu = nullptr;
    QString m_clipboardMessage = QStringLiteral("剪貼簿沒有圖片!");
};
