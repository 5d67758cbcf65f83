#pragma once

#include "UpdateErrorDialog.h"

#include <functional>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

namespace xumexam::test {

// Acts on the update-error dialog once the event loop of its exec() runs; sets *shown when it was.
inline void whenUpdateErrorDialogShows(std::function<void(UpdateErrorDialog &)> script, bool *shown)
{
    *shown = false;
    QTimer::singleShot(0, [script = std::move(script), shown] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<UpdateErrorDialog *>(widget);
            if (dialog && dialog->isVisible()) {
                *shown = true;
                script(*dialog);
                return;
            }
        }
    });
}

inline void press(UpdateErrorDialog &dialog, QDialogButtonBox::StandardButton button)
{
    dialog.findChild<QDialogButtonBox *>()->button(button)->click();
}

} // namespace xumexam::test
