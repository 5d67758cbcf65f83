#pragma once

#include "PictureFetch.h"
#include "UseCaseContext.h"

#include <QImage>
#include <QString>

// What the picture viewer shows and what its closing puts back: the picture of CM1.Showimgid,
// fetched without saving a file, and the picture library's own rows, which the fetch replaced in
// CM1.CDSExamImage, when the library opened the viewer (CM1.ViewImage).
class PictureViewer
{
public:
    explicit PictureViewer(UseCaseContext context) : m_context(context), m_fetch(context) {}

    // " 圖片檢視: 圖 " + CM1.Showimgid.
    QString caption() const;
    QImage picture();
    // Reopens the library's pictures of the user and exam when it asked, and clears
    // CM1.ViewImage; the text of a failure to reopen them, else empty.
    QString close();

private:
    UseCaseContext m_context;
    PictureFetch m_fetch;
};
