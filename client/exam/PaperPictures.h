#pragma once

#include "PictureFetch.h"
#include "UseCaseContext.h"

#include <array>
#include <QStringList>

// The pictures a candidate opens on the exam paper by double-clicking their numbers. On the
// multiple-choice page a picture is asked for once and then shown from its saved file
// (ImageChoiceList); the essay part records the pictures its overview box opened in
// CM1.AnsPicArray, each once, for the checked paper and for the clean-up at closing.
class PaperPictures
{
public:
    explicit PaperPictures(UseCaseContext context);

    // A number in the question or a choice: exactly one picture row, the cache, CM1.Showimgid.
    QImage itemPicture(int id);
    // A number in the essay overview box: fetched every time, and recorded.
    QImage essayOverviewPicture(int id);
    // A number in the essay question box or the passage: fetched every time.
    QImage picture(int id);

    // The ids fetched from the multiple-choice page; starts with one empty entry.
    const QStringList &imageChoiceList() const { return m_imageChoiceList; }

    // Records id in the first empty entry of pictures (indexes 1 to 50) unless it stands in an
    // entry before that one; false when it was there already, no entry is free, or id is 0
    // (which marks an empty entry).
    static bool recordEssayPicture(std::array<int, 51> &pictures, int id);

private:
    UseCaseContext m_context;
    PictureFetch m_fetch;
    QStringList m_imageChoiceList{QString()};
};
