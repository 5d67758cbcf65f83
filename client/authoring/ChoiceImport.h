#pragma once

#include "ChoiceText.h"
#include "Outcome.h"
#include "UseCaseContext.h"

#include <functional>
#include <QStringList>

// The import panel of the exam-setting page: items prepared as text appended to the exam's
// staged rows, only while the exam is in staging mode.
class ChoiceImport
{
public:
    using Confirm = std::function<bool(const QString &question)>;

    enum Step
    {
        Done,
        Refused,  // message (and messages) say why
        Declined, // the teacher said No
    };
    struct Result : Outcome<Step>
    {
        QStringList messages; // shown one after the other after message
        int count = 0;        // the items uploaded
    };

    explicit ChoiceImport(UseCaseContext context) : m_context(context) {}

    // "匯入試題": closes the stored items, so the panel opens only over staged rows.
    Result open();
    // "讀入.TXT檔".
    ChoiceText::Loaded load(const QString &path) const;
    // "試題上傳": every item of the stripped lines in one change packet, so a refusal stores none
    // of them and a repeat adds each once.
    Result upload(const QStringList &lines, const Confirm &confirm);

private:
    UseCaseContext m_context;
};
