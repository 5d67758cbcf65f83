#pragma once

#include "forms/ActivatedDialog.h"
#include "PictureViewer.h"

#include <QDialog>

class QLabel;

// The picture viewer "圖片檢視": the picture of CM1.Showimgid stretched to the window. A
// double-click closes it; closing it after the picture library opened it (CM1.ViewImage) reads
// the library's pictures again. Its caller creates, shows and destroys it.
class TFShowImg : public ActivatedDialog
{
    Q_OBJECT
public:
    explicit TFShowImg(QWidget *parent = nullptr);

    QLabel *Image1;

    void FormActivate() override;
    void Image1DblClick();
    void FormClose();

    // Every way of closing (the double-click, the title bar, Escape) ends here.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PictureViewer m_viewer;
};
