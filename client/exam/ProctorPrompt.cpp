/*
 * Repeats a question with no limit on the tries; accepts is called only with a non-empty answer.
 */
#include "ProctorPrompt.h"

#include "dialogs/Dialogs.h"

namespace ProctorPrompt {

bool askUntilAccepted(const QString &caption, const QString &prompt,
                      const std::function<bool(const QString &)> &accepts)
{
    for (;;) {
        // Declared inside the loop so that each try starts empty.
        QString answer;
        if (!xumexam::InputQuery(caption, prompt, answer, true) || answer.isEmpty())
            return false;
        if (accepts(answer))
            return true;
    }
}

} // namespace ProctorPrompt
