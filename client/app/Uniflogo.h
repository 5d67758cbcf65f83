#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;

// The start-up splash: records the workstation's address and display size, shows for four
// ticks of Timer1 and ends any running word processor as it closes.
class TFlogo : public QDialog
{
    Q_OBJECT
public:
    explicit TFlogo(QWidget *parent = nullptr);

    QFrame *Panel1;
    QLabel *Image1;
    QProgressBar *ProgressBar1;
    QTimer *Timer1;
    int TickCount = 0;

    void FormActivate();
    void Timer1Timer();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;
    // Every way the splash closes ends here.
    void done(int result) override;

private:
    bool m_closed = false;
};
