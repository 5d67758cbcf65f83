#pragma once

#include <functional>
#include <QString>

// The exam office's questions behind the hidden spots: asked through the dialog seam with the
// typed characters hidden, again and again until the answer is accepted.
namespace ProctorPrompt {

// False when the box was left empty or cancelled.
bool askUntilAccepted(const QString &caption, const QString &prompt,
                      const std::function<bool(const QString &)> &accepts);

} // namespace ProctorPrompt
