#pragma once

#include "UseCaseContext.h"

#include <optional>
#include <QImage>
#include <QString>

// Fetch picture by id: the picture rows of an id, the stored bitmap from the server decoded, and
// the picture saved in the working folder as "<id>.bmp" (the practice puts the user's id in front),
// where the forms that show it again (the item picture, the checked paper) find it. A picture that is missing
// or cannot be decoded is a null image, never an error the candidate sees.
class PictureFetch
{
public:
    // How many picture rows of the id let the fetch go on.
    enum RowRule
    {
        ExactlyOneRow, // the multiple-choice page
        AtLeastOneRow, // everywhere else
    };

    explicit PictureFetch(UseCaseContext context, QString filePrefix = {})
        : m_context(context), m_filePrefix(std::move(filePrefix))
    {}

    // The picture number a user selected: the trimmed text as an integer, nothing otherwise.
    static std::optional<int> pictureNumber(const QString &selection);

    // The rows of id are looked up first, then the picture is asked for.
    QImage fetch(int id, RowRule rule, bool save = true);
    // The picture of id straight from the server, without looking at its rows.
    QImage fetchStored(int id, bool save = true);
    // The picture saved earlier for id; null when there is none or it cannot be read.
    QImage loadSaved(int id) const;
    // "<prefix><id>.bmp" in the working folder.
    QString savedPath(int id) const;
    // Why the last fetch gave no picture: empty when the server has none, else the server's error.
    QString lastError() const { return m_lastError; }

private:
    UseCaseContext m_context;
    QString m_filePrefix;
    QString m_lastError;
};
