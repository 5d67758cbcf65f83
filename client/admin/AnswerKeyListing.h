#pragma once

#include "UseCaseContext.h"

#include <functional>
#include <QStringList>

// "檢視答案": the keys of the selected exam's choice items and fill-in blanks in their stored order.
class AnswerKeyListing
{
public:
    using Confirm = std::function<bool(const QString &question)>;

    explicit AnswerKeyListing(UseCaseContext context) : m_context(context) {}

    // Empty when there is no exam, the user said no or nothing could be read.
    QStringList list(const Confirm &confirm);

    // heading, then lines of five "k. key  " entries; the last line is there even when empty.
    static QStringList keyLines(const QString &heading, const QStringList &keys);

private:
    UseCaseContext m_context;
};
