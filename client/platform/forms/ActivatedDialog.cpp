/*
 * Runs FormActivate on the first activation after each showing, with one flag that showEvent
 * resets.
 */
#include "ActivatedDialog.h"

#include <QEvent>

bool ActivatedDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        // Set before the call, because a box opened by FormActivate can bring activation back
        // while it still runs.
        m_activated = true;
        FormActivate();
    }
    return QDialog::event(event);
}

void ActivatedDialog::showEvent(QShowEvent *event)
{
    m_activated = false;
    QDialog::showEvent(event);
}
