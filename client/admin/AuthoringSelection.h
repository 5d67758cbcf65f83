#pragma once

#include "UseCaseContext.h"

// What the session must hold before an authoring form opens for the exam selected in the grid.
class AuthoringSelection
{
public:
    enum Part
    {
        Choice,
        Fill,
        Essay,
        PictureLibrary,
    };

    explicit AuthoringSelection(UseCaseContext context) : m_context(context) {}

    // Examid becomes the selected exam; the fill-in and essay forms start with their picture
    // array cleared, the picture library with the exam's pictures of the user in CDSExamImage.
    // False when no exam is selected or the pictures could not be read.
    bool select(Part part);

private:
    UseCaseContext m_context;
};
