#include "PaperPictures.h"

PaperPictures::PaperPictures(UseCaseContext context) : m_context(context), m_fetch(context) {}

QImage PaperPictures::itemPicture(int id)
{
    return m_fetch.fetch(id, PictureFetch::ExactlyOneRow);
}

QImage PaperPictures::essayOverviewPicture(int id)
{
    return m_fetch.fetch(id, PictureFetch::AtLeastOneRow);
}

QImage PaperPictures::picture(int id)
{
    return m_fetch.fetch(id, PictureFetch::AtLeastOneRow);
}

bool PaperPictures::recordEssayPicture(std::array<int, 51> &, int)
{
    return false;
}
