#pragma once

#include "UseCaseContext.h"

#include <functional>
#include <optional>
#include <QString>

// "製作試卷(Word)*" and "試卷版本": the selected exam written as a paper document in the working
// folder, in id order or in a paper version's order, as rich text when the settings name a word
// processor of version 11.0 or 12.0 and as OOXML otherwise.
class PaperDocument
{
public:
    using Confirm = std::function<bool(const QString &question)>;
    // The answer typed into a caption/prompt box; nothing when it was cancelled.
    using Ask = std::function<std::optional<QString>(const QString &caption, const QString &prompt)>;

    enum Step
    {
        NoExam,
        Stopped,
        Written,
        Failed,
    };
    struct Result
    {
        Step step = NoExam;
        QString message;
        QString path;
    };

    explicit PaperDocument(UseCaseContext context) : m_context(context) {}

    Result makeDefault(const Confirm &confirm);
    Result makeVersion(const Ask &ask);

    // prefix + "_" + exam id + course name + ".doc", the course name with path separators and
    // control characters as "_", so the name stays one file of the folder.
    static QString fileName(const QString &prefix, int examid, const QString &courseName);
    // Asked until the answer is empty (nothing), a whole number from 1 to 30, or no whole number
    // at all (the answer, refused by the caller).
    static std::optional<QString> askVersion(const Ask &ask, int *version);

private:
    Result make(int version, const QString &prefix);

    UseCaseContext m_context;
};
