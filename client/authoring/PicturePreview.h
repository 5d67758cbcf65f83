#pragma once

#include "UseCaseContext.h"

#include <array>
#include <QString>

// A picture number double-clicked in an authoring text: whether the picture viewer opens for it.
// The number becomes the session's Showimgid and is recorded once among the pictures the form
// opened (the fill-in or essay array, indexes 1 to 50), when the form keeps them.
class PicturePreview
{
public:
    explicit PicturePreview(UseCaseContext context) : m_context(context) {}

    // True when exactly one picture row has the selected number; failure tells a server error.
    bool prepare(const QString &selection, std::array<int, 51> *opened, QString *failure);

private:
    UseCaseContext m_context;
};
