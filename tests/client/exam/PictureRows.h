#pragma once

#include "ModuleFixture.h"
#include "TestRows.h"
#include "UseCaseContext.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

namespace xumexam::test {

// A one-colour picture as the server stores it: Windows bitmap bytes.
inline QByteArray bitmap(const QColor &colour, const QSize &size = QSize(8, 6))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The data module connected to a fresh server, and pictures put on it one by one.
class PictureFixture : public ModuleFixture
{
protected:
    // A candidate's session; the viewer and the paper's pictures serve students and staff alike.
    void SetUp() override
    {
        startModule({});
        if (!IsSkipped() && !HasFatalFailure())
            signIn(QStringLiteral("4100001"), 1);
    }

    UseCaseContext context()
    {
        return UseCaseContext{*module, environment->settings(), environment->workstation()};
    }

    // Stores a picture of colour; returns its id.
    int addPicture(const QColor &colour, int examid = 7, int creatorid = 5123)
    {
        const int code = ++m_pictureCode;
        insertRows("ExamImageProvider", {row({{"examid", examid},
                                              {"imagecode", code},
                                              {"creatorid", creatorid},
                                              {"image", bitmap(colour)}})});
        return serverColumn("ExamImageProvider", "Select * from Examimage where imagecode = :Q1", "id",
                            {{"Q1", code}})
            .value(0)
            .toInt();
    }

    QString savedFile(int id) const
    {
        return environment->settings().workingFolder().filePath(QString::number(id) + ".bmp");
    }

private:
    int m_pictureCode = 0;
};

} // namespace xumexam::test
