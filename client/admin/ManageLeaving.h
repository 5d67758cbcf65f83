#pragma once

#include "UseCaseContext.h"

#include <QStringList>

// "離 開": the grid's pending edits sent, the pictures the paper documents left removed.
class ManageLeaving
{
public:
    explicit ManageLeaving(UseCaseContext context) : m_context(context) {}

    // What the apply failed with (empty when it went through or there was nothing to send).
    QString leave();

    // user id + "1.bmp", and user id + picture id + ".bmp" for every picture of the two arrays.
    static QStringList temporaryPictures(const TCM1 &module);

private:
    UseCaseContext m_context;
};
