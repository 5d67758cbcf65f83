#pragma once

#include <QDialog>

class QLabel;

// The picture viewer "圖片檢視": the picture of CM1.Showimgid stretched to the window. A
// double-click closes it; closing it after the picture library opened it (CM1.ViewImage) reads
// the library's pictures again.
class TFShowImg : public QDialog
{
    Q_OBJECT
public:
    explicit TFShowImg(QWidget *parent = nullptr);

    QLabel *Image1;

    void FormActivate();
    void Image1DblClick();
    void FormClose();
};
