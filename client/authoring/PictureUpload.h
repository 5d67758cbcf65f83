#pragma once

#include "Outcome.h"
#include "UseCaseContext.h"

#include <QImage>
#include <QStringList>

// The picture tool's upload: the picture box stored as a picture row (ExamImage) with its
// bitmap in one change sent through SaveExamPicture, then, for the members that attach it, the
// current stored item pointed at that row. A failure leaves the item as it was.
class PictureUpload
{
public:
    // The members of the picture tool family.
    enum Member
    {
        SettingPage,  // stored choice item of the exam-setting page
        StoredChoice, // stored choice item of TFChoice
        Fill,         // a free-standing picture of the fill-in passage
        Essay,        // a free-standing picture of an essay question
        Bank,         // the current item of the national-exam bank (CDSNaExam)
    };
    struct Rules
    {
        qint64 limit;           // the largest bitmap taken from a JPEG file, in bytes
        QString sizeMessage;    // what a larger one gets
        qint64 bmpLimit;        // the same for a BMP file
        QString bmpSizeMessage; //
        int category;           // CFAcategory
        bool attachesItem;      // the current item's isimage becomes the row's id
    };
    static Rules rules(Member member);

    enum Step
    {
        Done,
        Refused,
    };
    struct Result : Outcome<Step>
    {
        int id = 0;            // the picture row's id
        bool replaced = false; // the item's own row was rewritten in place
        QStringList messages;  // shown after message, in order
        QString recentUpload;  // what the recent-upload line gets appended (fill-in, essay)
    };

    explicit PictureUpload(UseCaseContext context) : m_context(context) {}

    // "圖片上傳" of member with the picture box's picture.
    Result upload(Member member, const QImage &picture);

private:
    // The item's picture row when only this item (of Examitem, or of NaExam for the bank) refers
    // to it, else 0 (a new row is written).
    int ownPictureRow(Member member, int itemId, int isimage, QString *failure);

    UseCaseContext m_context;
};
