#pragma once

#include <QDialog>

// A form whose FormActivate runs once per showing, when it first becomes the active window: the
// boxes a form's activation opens hand the focus back, and must not activate it again.
class ActivatedDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    virtual void FormActivate() = 0;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_activated = false;
};
