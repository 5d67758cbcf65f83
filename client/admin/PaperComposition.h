#pragma once

#include "documents/RichDocument.h"
#include "UseCaseContext.h"

#include <QString>

// The content of a printed paper, section by section, read from the server into one document:
// the header, the choice items with their pictures, the extra pictures of each kind, the fill-in
// question with its points and the essay items. The session's ChoiceScore and picture arrays are
// filled on the way, so leaving the settings form finds the temporary pictures.
class PaperComposition
{
public:
    // Version 0 is the default paper, items in id order.
    PaperComposition(UseCaseContext context, int version) : m_context(context), m_version(version) {}

    // The selected exam row of the module's exam list; false with the reason when a part could
    // not be read.
    bool compose(QString *failure);
    const xumexam::RichDocument &document() const { return m_document; }
    // The temporary picture files written so far, for the clean-up.
    const QStringList &extraPictureFiles() const { return m_extraFiles; }

    // At most this many extra pictures of the fill-in or essay kind are placed.
    static constexpr int MaxExtraPictures = 50;
    // Pictures stand inline at this size.
    static constexpr int PictureWidth = 200;
    static constexpr int PictureHeight = 150;

private:
    enum PictureKind
    {
        FillPictures = 0,
        EssayPictures = 1,
        ChoicePictures = 2,
    };

    void writeHeader();
    bool writeChoiceItems(QString *failure);
    bool writeExtraPictures(PictureKind kind, QString *failure);
    bool writeFillIn(QString *failure);
    bool writeEssays(QString *failure);
    void setFormat(bool bold, int size);
    void addPicture(const QImage &picture);

    UseCaseContext m_context;
    int m_version;
    int m_examid = 0;
    xumexam::RichDocument m_document;
    QStringList m_extraFiles;
};
