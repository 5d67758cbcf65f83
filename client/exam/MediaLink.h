#pragma once

#include <QString>
#include <QUrl>

// What a double-click in the fill-in passage opens, from the caret's line and the selection,
// both trimmed here: a video ("V…" → base + name + ".mp4"), a picture on the media server
// ("P…" → base + name + ".jpg"), the web address of a line starting with "網址" (http and https
// only; anything else is refused with "網址連結格式設定不正確"), or else a picture number.
struct MediaLink
{
    enum Kind
    {
        Nothing,    // an empty line or selection, or a selection that is no picture number
        Video,      // url
        WebPicture, // url
        WebAddress, // url
        Refused,    // message
        Picture,    // pictureId
    };

    Kind kind = Nothing;
    QUrl url;
    int pictureId = 0;
    QString message;

    static MediaLink resolve(const QString &caretLine, const QString &selection, const QString &mediaBase);
};
