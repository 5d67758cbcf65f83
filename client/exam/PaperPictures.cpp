#include "PaperPictures.h"

#include "ClientModuleUnit1.h"

PaperPictures::PaperPictures(UseCaseContext context) : m_context(context), m_fetch(context) {}

QImage PaperPictures::itemPicture(int id)
{
    m_context.module.Showimgid = id;
    const QString entry = QString::number(id);
    if (m_imageChoiceList.contains(entry)) {
        const QImage saved = m_fetch.loadSaved(id);
        // A file that could not be written or read back is fetched again rather than shown blank.
        if (!saved.isNull())
            return saved;
    }
    const QImage picture = m_fetch.fetch(id, PictureFetch::ExactlyOneRow);
    // Only a picture that came is cached: after a failed fetch the next double-click asks again.
    if (!picture.isNull() && !m_imageChoiceList.contains(entry))
        m_imageChoiceList << entry;
    return picture;
}

QImage PaperPictures::essayOverviewPicture(int id)
{
    const QImage picture = m_fetch.fetch(id, PictureFetch::AtLeastOneRow);
    if (!picture.isNull())
        recordEssayPicture(m_context.module.AnsPicArray, id);
    return picture;
}

QImage PaperPictures::picture(int id)
{
    return m_fetch.fetch(id, PictureFetch::AtLeastOneRow);
}

bool PaperPictures::recordEssayPicture(std::array<int, 51> &pictures, int id)
{
    if (id == 0)
        return false;
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        if (pictures[i] == id)
            return false;
        if (pictures[i] == 0) {
            pictures[i] = id;
            return true;
        }
    }
    return false;
}
