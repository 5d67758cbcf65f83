/*
 * Covers how the paper's pictures are fetched, cached and recorded. Item pictures are saved to a
 * file and their ids kept in a list, so a second request needs no server. Essay pictures are asked
 * of the server each time, and those shown in the overview are also entered in the module's
 * AnsPicArray. The first test checks that recording rule alone on plain arrays; the other two run
 * it against a server that is stopped partway to tell cached pictures from fetched ones.
 */
#include "PaperPictures.h"
#include "ClientModuleUnit1.h"
#include "PictureRows.h"

#include <QFile>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(EssayPictureRecordTest, AnIdIsRecordedOnceInTheFirstEmptyEntry)
{
    using Entries = std::map<int, int>; // index → id; every other entry empty
    // Recording walks from index 1 to the first zero entry and stops early if it meets the id. In
    // "beyond a gap" the walk ends at index 2, so 27 is written there although index 3 already
    // holds it.
    const struct
    {
        const char *what;
        Entries before;
        int id;
        bool recorded;
        Entries after;
    } cases[] = {
        {"empty", {}, 27, true, {{1, 27}}},
        {"after the others", {{1, 5}, {2, 6}}, 27, true, {{1, 5}, {2, 6}, {3, 27}}},
        {"there already", {{1, 5}, {2, 27}, {3, 6}}, 27, false, {{1, 5}, {2, 27}, {3, 6}}},
        // Only the entries before the first empty one count.
        {"beyond a gap", {{1, 5}, {3, 27}}, 27, true, {{1, 5}, {2, 27}, {3, 27}}},
        {"no picture number 0", {{1, 5}}, 0, false, {{1, 5}}},
    };
    for (const auto &c : cases) {
        // Value-initialised to zeros, which mean empty entries. Index 0 is not used for a picture,
        // so 51 elements hold at most 50 ids.
        std::array<int, 51> pictures{};
        for (const auto &[index, id] : c.before)
            pictures[index] = id;
        EXPECT_EQ(PaperPictures::recordEssayPicture(pictures, c.id), c.recorded) << c.what;
        std::array<int, 51> expected{};
        for (const auto &[index, id] : c.after)
            expected[index] = id;
        EXPECT_EQ(pictures, expected) << c.what;
    }

    // Entries 1 to 50 hold 101 to 150, so 27 is refused for lack of room and not as a duplicate.
    // The array must stay as it was.
    std::array<int, 51> full{};
    for (int i = 1; i <= 50; ++i)
        full[i] = 100 + i;
    const std::array<int, 51> before = full;
    EXPECT_FALSE(PaperPictures::recordEssayPicture(full, 27));
    EXPECT_EQ(full, before);
}

using PaperPicturesTest = PictureFixture;

TEST_P(PaperPicturesTest, AnItemPictureIsAskedForOnceAndThenShownFromItsFile)
{
    const int red = addPicture(Qt::red);
    const int blue = addPicture(Qt::blue);
    PaperPictures pictures(context());
    EXPECT_EQ(pictures.imageChoiceList(), QStringList({""}));

    EXPECT_EQ(pictures.itemPicture(red).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(module->Showimgid, red);
    EXPECT_TRUE(QFile::exists(savedFile(red)));
    EXPECT_EQ(pictures.imageChoiceList(), QStringList({"", QString::number(red)}));

    // A saved file that is gone is fetched again rather than shown blank, and cached once.
    ASSERT_TRUE(QFile::remove(savedFile(red)));
    EXPECT_EQ(pictures.itemPicture(red).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(pictures.imageChoiceList(), QStringList({"", QString::number(red)}));

    // With the server gone, the cached picture still shows; an uncached one cannot.
    server->stop();
    EXPECT_EQ(pictures.itemPicture(red).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(pictures.itemPicture(blue).isNull());
    // The id being shown is set even though its picture could not be fetched.
    EXPECT_EQ(module->Showimgid, blue);
    EXPECT_EQ(pictures.imageChoiceList(), QStringList({"", QString::number(red)}))
        << "a picture that did not come is asked for again next time";
}

TEST_P(PaperPicturesTest, EssayPicturesAreFetchedEveryTimeAndTheOverviewsRecordedOnce)
{
    const int red = addPicture(Qt::red);
    const int blue = addPicture(Qt::blue);
    PaperPictures pictures(context());
    // Red is asked for twice, yet the array expected below has it only at index 1, with blue at
    // index 2.
    for (int id : {red, blue, red})
        EXPECT_FALSE(pictures.essayOverviewPicture(id).isNull()) << id;
    EXPECT_TRUE(pictures.essayOverviewPicture(999999).isNull());
    // Blue is already recorded at this point; fetching it through picture() must leave the array
    // unchanged.
    EXPECT_EQ(pictures.picture(blue).pixelColor(0, 0), QColor(Qt::blue));
    std::array<int, 51> expected{};
    expected[1] = red;
    expected[2] = blue;
    EXPECT_EQ(module->AnsPicArray, expected) << "recorded once each, a missing picture not at all";
    // Essay pictures do not enter the list of cached item pictures, which keeps only its initial
    // empty entry.
    EXPECT_EQ(pictures.imageChoiceList(), QStringList({""}));

    server->stop();
    EXPECT_TRUE(pictures.essayOverviewPicture(red).isNull()) << "no cache: the server is asked each time";
    EXPECT_TRUE(pictures.picture(blue).isNull());
}

XUMEXAM_ON_BOTH_BACKENDS(PaperPicturesTest);

} // namespace
