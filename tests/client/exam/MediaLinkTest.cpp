/*
 * Checks what a double role of text, a line and the selection within it, leads to: a video, a
 * picture on the web, a numbered picture, a web address, nothing or a refusal. The first table
 * pairs lines and selections with the expected kind and target. The second test gives lines whose
 * address must be refused with a message.
 */
#include "MediaLink.h"

#include <gtest/gtest.h>

namespace {

const char *const kBase = "http://media.example.edu:81/";

TEST(MediaLinkTest, TheSelectionOrTheLineSaysWhatOpens)
{
    const struct
    {
        // A blank line or a blank selection opens nothing, even if the other one would be enough
        // by itself.
        const char *line;
        // A V or P with a number, in either case, names a video or a picture. A whole number is a
        // local picture, and "2.7" is neither.
        const char *selection;
        // The base may end in no slash, one or several. Exactly one is left before the name:
        // "clips//" and "p3" give "clips/p3.jpg".
        const char *base;
        MediaLink::Kind kind;
        const char *url; // or the picture number
    } cases[] = {
        {"請看影片 V15 後作答", "V15", kBase, MediaLink::Video, "http://media.example.edu:81/V15.mp4"},
        {"請看影片 v15", " v15 ", "http://media.example.edu:81", MediaLink::Video,
         "http://media.example.edu:81/v15.mp4"},
        {"圖 p3 所示", "p3", "http://media.example.edu:81/clips//", MediaLink::WebPicture,
         "http://media.example.edu:81/clips/p3.jpg"},
        // The selection decides before the line does.
        {"網址 <https://www.example.edu/>", "P3", kBase, MediaLink::WebPicture,
         "http://media.example.edu:81/P3.jpg"},
        // A name stays a name: no query or fragment comes out of it.
        {"影片 V15#t", "V15#t", kBase, MediaLink::Video, "http://media.example.edu:81/V15%23t.mp4"},
        {"如圖 27 所示", "27", kBase, MediaLink::Picture, "27"},
        {"網址 <https://www.example.edu/exam/page.html>", "www", kBase, MediaLink::WebAddress,
         "https://www.example.edu/exam/page.html"},
        {"  網址  http://www.example.edu/a b.html  ", "a", kBase, MediaLink::WebAddress,
         "http://www.example.edu/ab.html"},
        {"網址 <HTTP://www.example.edu:8080/x?y=1>", "x", kBase, MediaLink::WebAddress,
         "http://www.example.edu:8080/x?y=1"},
        {"   ", "27", kBase, MediaLink::Nothing, ""},
        {"如圖 27 所示", " \t", kBase, MediaLink::Nothing, ""},
        {"如圖所示", "如圖所示", kBase, MediaLink::Nothing, ""},
        {"如圖 2.7 所示", "2.7", kBase, MediaLink::Nothing, ""},
    };
    for (const auto &c : cases) {
        const MediaLink link =
            MediaLink::resolve(QString::fromUtf8(c.line), QString::fromUtf8(c.selection), c.base);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(link.kind, c.kind);
        // A numbered picture has no address; its number is compared instead.
        if (c.kind == MediaLink::Picture)
            EXPECT_EQ(link.pictureId, QByteArray(c.url).toInt());
        else
            EXPECT_EQ(link.url.toString(), QString::fromUtf8(c.url));
        EXPECT_TRUE(link.message.isEmpty());
    }
}

TEST(MediaLinkTest, OnlyWebAddressesOpenFromALine)
{
    // These fail in different ways: a scheme other than http or https, no scheme, no host, no gap
    // after the leading word, or no address whatsoever.
    const char *const lines[] = {
        "網址 file:///etc/passwd",
        "網址 <javascript:alert(document.cookie)>",
        "網址 data:text/html,<script>alert(1)</script>",
        "網址 www.example.edu",
        "網址 http://",
        "網址:http://www.example.edu/",
        "網址",
    };
    for (const char *line : lines) {
        // "w" names no video or picture, so the decision falls to the line.
        const MediaLink link = MediaLink::resolve(QString::fromUtf8(line), QStringLiteral("w"), kBase);
        EXPECT_EQ(link.kind, MediaLink::Refused) << line;
        EXPECT_EQ(link.message, QStringLiteral("網址連結格式設定不正確")) << line;
        // The address stays empty, so a caller that overlooks the kind has nothing to load.
        EXPECT_TRUE(link.url.isEmpty()) << line;
    }
}

} // namespace
