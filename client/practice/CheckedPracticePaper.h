#pragma once

#include "documents/RichDocument.h"

#include <array>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVector>

// The checked paper of a practice as a document: the title, the student and the times, every
// item with its choices, picture, key, answer and verdict in red, and the total; the seed line
// (title and printing time) stands last, where the text inserted before it pushed it.
namespace CheckedPracticePaper {

struct Header
{
    int examYear = 0;
    QString department;
    QString course;
    QString userId;
    QString userName;
    QString elapsed; // as the session shows it: "m 分 : s 秒"
    QString length;  // the practice's minutes
};

struct Item
{
    int id = 0;
    QString question;
    std::array<QString, 4> choices;
    QString key;
    QString answer;
    QString detail;
    double points = 0;
    // Only for items whose picture id is 1 or more; a picture that could not be read is left out.
    bool hasPicture = false;
    QImage picture;
    bool right = false;
};

// Pictures stand inline at 200 x 150.
constexpr int PictureWidth = 200;
constexpr int PictureHeight = 150;

// "澄嵐大學 電腦測驗電子核對試卷   列印時間: " + printed.
xumexam::RichDocument seed(const QDateTime &printed);
xumexam::RichDocument compose(const Header &header, const QVector<Item> &items, double total, int right,
                              int wrong, const xumexam::RichDocument &seedDocument);
// The workstation's way of showing a moment in the paper, the answer file and the mail.
QString momentText(const QDateTime &moment);

} // namespace CheckedPracticePaper
