/*
 * Exercises BankSearch against server tables that the tests fill themselves: rows go in through
 * insertRows, a search or a draw returns ids together with a text to show, and add copies ticked
 * ids into TempExam, which is then read back. BankSearch is never told the editing mode. It finds
 * it in the state behind context(), where ChoiceItems::open leaves it, so an exam has to be opened
 * in staging mode before a search or an add can succeed. The draw by bank code and the picture
 * lookup work without that step. Refusals are checked by their step and their exact message,
 * because the user sees that text.
 */
#include "BankSearch.h"
#include "AuthoringFixture.h"
#include "ChoiceItems.h"

#include <algorithm>
#include <QSet>

using namespace xumexam;
using namespace xumexam::test;

namespace {

using Source = BankSearch::Source;

// Holds the row builders and the way into staging mode. The builders fill the columns that a found
// text shows, so a test names only the values it is about.
class BankSearchTest : public AuthoringFixture
{
protected:
    // An exam of the teacher in staging mode; its id.
    int stagingExam(int staged = 0)
    {
        // The staged rows go in before the exam is opened. Tests that ask for 5 rely on this:
        // their later adds report 7 and 9 items, counted on from those 5.
        const int examid = addExam();
        if (staged > 0)
            addStaged(examid, staged);
        // The ChoiceItems object ends with this method, but the mode it sets outlives it and is
        // what BankSearch checks later. Answering no leads to Staging here; the tests that open an
        // exam with stored items answer yes and expect Stored. The check is an EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        ChoiceItems items(context());
        EXPECT_EQ(items.open(QString::number(examid), no).step, ChoiceItems::Staging);
        return examid;
    }
    QVariantMap bankRow(const QString &question, const QVariantMap &more = {})
    {
        // Both use counts are 0, so a default bank row has no rate line in its text. The answer B,
        // the score 1.25 and the creator 3100001 differ from those in itemRow, which lets a test
        // tell from a staged row where it was copied from and whose id it received.
        QVariantMap r = row({{"dept", "醫學系"},
                             {"year", 112},
                             {"course", "醫學(一)"},
                             {"type", "第1試"},
                             {"Question", question},
                             {"ChoiceA", "甲"},
                             {"ChoiceB", "乙"},
                             {"ChoiceC", "丙"},
                             {"ChoiceD", "丁"},
                             {"Answer", "B"},
                             {"usedN", 0},
                             {"Wrongn", 0},
                             {"isimage", 0},
                             {"creatorid", 3100001},
                             {"score", 1.25}});
        // insert replaces the value of a key that is already there, so the caller's values win
        // over the defaults. The key has to be spelled as above, because QMap compares it with
        // case: "question" would add a second entry beside "Question".
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            r.insert(it.key(), it.value());
        return r;
    }
    QVariantMap itemRow(int examid, const QString &question, const QVariantMap &more = {})
    {
        // The creator 2100001 is the teacher the tests work as, so these rows count as the
        // teacher's own unless a test overrides Creatorid.
        QVariantMap r = row({{"examid", examid},
                             {"question", question},
                             {"choicea", "甲"},
                             {"choiceb", "乙"},
                             {"choicec", "丙"},
                             {"choiced", "丁"},
                             {"Answer", "C"},
                             {"score", 2.5},
                             {"CorrectR", 0.75},
                             {"isimage", 0},
                             {"Creatorid", 2100001},
                             {"Category", "CARD"}});
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            r.insert(it.key(), it.value());
        return r;
    }
    QStringList bankQuestions(const QVector<int> &ids)
    {
        QStringList out;
        for (int id : ids)
            out << serverTexts("NaExamProvider", "Select * from NaExam where (id = :Q1)", "Question",
                               {{"Q1", id}})
                       .value(0);
        return out;
    }
    QString examItemsStatement() { return QStringLiteral("Select * from Examitem where id = :Q1"); }
    // joiner1 stands between the first and second keyword, joiner2 between the second and third.
    // Both default to Or, which has no effect while the later keywords are empty.
    static BankSearch::Keywords words(const QString &one, const QString &two = {}, const QString &three = {},
                                      const QString &joiner1 = QStringLiteral("Or"),
                                      const QString &joiner2 = QStringLiteral("Or"))
    {
        return {one, two, three, joiner1, joiner2};
    }
};

TEST_P(BankSearchTest, ASearchNeedsAStagedExamAndKeywordsInOrder)
{
    // No exam has been opened yet, so the id "1" does not help: the mode is what gets refused.
    BankSearch search(context());
    EXPECT_EQ(search.search(BankSearch::NationalBank, QStringLiteral("1"), words("心臟")).message,
              QStringLiteral("請先選定一試卷進行編輯!"));
    // Here the id does belong to the open exam, but its items are stored ones, and that mode takes
    // no bank items.
    const int stored = addExam();
    addStoredItems(stored, 1);
    ChoiceItems items(context());
    ASSERT_EQ(items.open(QString::number(stored), yes).step, ChoiceItems::Stored);
    EXPECT_EQ(search.search(BankSearch::NationalBank, QString::number(stored), words("心臟")).message,
              QStringLiteral("目前狀態為正式試卷，不能加入題庫試題!"));

    // Staging mode alone is not enough either. A blank id gives the same message as no exam at
    // all.
    const QString examid = QString::number(stagingExam());
    EXPECT_EQ(search.search(BankSearch::NationalBank, QStringLiteral(" "), words("心臟")).message,
              QStringLiteral("請先選定一試卷進行編輯!"));
    // Keywords must be filled from the first on: a second without a first, or a third after a
    // blank second, is refused and the keywords are cleared. Blanks count as empty. For ExamItems
    // the keyword is an exam id: "12a" is no number and ends silently, while the id of the exam
    // being edited is refused even with a blank behind it. SharedBank does nothing, even with a
    // valid keyword.
    const struct
    {
        Source source;
        BankSearch::Keywords keywords;
        BankSearch::Step step;
        const char *message;
        bool cleared;
    } cases[] = {
        {BankSearch::NationalBank, words("", "心臟"), BankSearch::Refused, "請填入所需查詢之關鍵字!", true},
        {BankSearch::MyItems, words("心臟", " ", "衰竭"), BankSearch::Refused, "請填入所需查詢之關鍵字!",
         true},
        {BankSearch::NationalBank, words("  "), BankSearch::Refused, "請填入所需查詢之關鍵字!", true},
        {BankSearch::ExamItems, words("12a"), BankSearch::Nothing, "", false},
        {BankSearch::ExamItems, words(examid + " "), BankSearch::Refused, "查詢字為試卷編號!", false},
        {BankSearch::SharedBank, words("心臟"), BankSearch::Nothing, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keywords.first.toStdString() + "/" + c.keywords.second.toStdString());
        const BankSearch::Found found = search.search(c.source, examid, c.keywords);
        EXPECT_EQ(found.step, c.step);
        EXPECT_EQ(found.message, QString::fromUtf8(c.message));
        EXPECT_EQ(found.keywordsCleared, c.cleared);
    }
}

TEST_P(BankSearchTest, OneKeywordListsAtMost150BankItemsInADifferentOrderEachTime)
{
    // Odd rows carry the keyword in the question, even rows in the last choice, 80 of each.
    // Reaching 150 hits therefore takes a search of both columns; one column alone would give 80
    // at most.
    QVector<QVariantMap> rows;
    for (int i = 0; i < 160; ++i) {
        QVariantMap r = bankRow(QStringLiteral("題%1").arg(i));
        r.insert(i % 2 ? "Question" : "ChoiceD", QStringLiteral("與心臟有關%1").arg(i));
        rows << r;
    }
    // Neither row may be found. Each shares just one character with the keyword, so they would
    // show up if its characters were matched separately.
    rows << bankRow(QStringLiteral("肺臟")) << bankRow(QStringLiteral("心肌"));
    insertRows("NaExamProvider", rows);
    const QString examid = QString::number(stagingExam());
    BankSearch search(context());
    // The blanks around the keyword must be trimmed, since no row contains them.
    const BankSearch::Found first = search.search(BankSearch::NationalBank, examid, words(" 心臟 "));
    ASSERT_EQ(first.step, BankSearch::Done) << first.message.toStdString();
    EXPECT_EQ(first.ids.size(), 150);
    // Putting the ids into a set drops duplicates, so a size of 150 shows that no row is listed
    // twice.
    EXPECT_EQ(QSet<int>(first.ids.cbegin(), first.ids.cend()).size(), 150);
    EXPECT_EQ(first.message, QStringLiteral("僅顯示前 150 筆資料，可用更多關鍵字來精準查詢!"));
    EXPECT_EQ(first.caption, QStringLiteral("查詢國考題庫"));
    EXPECT_EQ(first.detail, QStringLiteral("計有: 150 筆資料符合"));
    // A matching row holds the keyword exactly once, so the count of the keyword in the text
    // equals the number of items written.
    EXPECT_EQ(first.text.count(QStringLiteral("心臟")), 150);
    EXPECT_FALSE(first.text.contains(QStringLiteral("肺臟")));
    // The data set is shared through CM1 and must be closed again once the result has been taken
    // from it.
    EXPECT_FALSE(CM1->CDSNaExam->isActive());

    const BankSearch::Found second = search.search(BankSearch::NationalBank, examid, words("心臟"));
    EXPECT_EQ(second.ids.size(), 150);
    // The vectors are compared with their order. They differ if the same rows come in another
    // order and also if another 150 of the 160 are picked, so an accidental match is practically
    // impossible.
    EXPECT_NE(first.ids, second.ids) << "the rows come in random order";
}

TEST_P(BankSearchTest, JoinersCombineKeywordsWithinOneText)
{
    // Row 2 has both words, but in different columns: And has to miss it and Or has to find it.
    // Row 4 has two of the words together in ChoiceC.
    insertRows("NaExamProvider",
               {bankRow(QStringLiteral("心臟衰竭的治療")),                               // 1: both
                bankRow(QStringLiteral("心臟的位置"), row({{"ChoiceA", "衰竭"}})),       // 2: apart
                bankRow(QStringLiteral("腎衰竭")),                                       // 3
                bankRow(QStringLiteral("肺臟"), row({{"ChoiceC", "心臟與肺臟的關係"}})), // 4
                bankRow(QStringLiteral("肝臟"))});
    // The server assigns the ids, so they are read back in ascending order and the cases refer to
    // rows by position.
    const QVector<int> ids = [this] {
        QVector<int> out;
        for (const QVariant &id : serverColumn("NaExamProvider", "Select * from NaExam order by id", "id"))
            out << id.toInt();
        return out;
    }();
    const QString examid = QString::number(stagingExam());
    // And binds tighter than Or. In the fifth case the condition is 心臟 or (衰竭 and 肺臟), which gives
    // rows 1, 2 and 4 through 心臟 alone. Read from left to right it would be (心臟 or 衰竭) and 肺臟, and
    // only row 4 would remain. In the last case one text must hold three words, which only ChoiceC
    // of row 4 does.
    const struct
    {
        BankSearch::Keywords keywords;
        QVector<int> found; // 1-based positions in ids
    } cases[] = {
        {words("心臟", "衰竭", "", "And"), {1}},
        {words("心臟", "衰竭", "", "Or"), {1, 2, 3, 4}},
        // "新試卷設定" leaves the joiners without a selection: "Or"
        {words("心臟", "衰竭", "", ""), {1, 2, 3, 4}},
        {words("心臟", "衰竭", "肺臟", "And", "Or"), {1, 4}},
        {words("心臟", "衰竭", "肺臟", "Or", "And"), {1, 2, 4}},
        {words("心臟", "肺臟", "關係", "And", "And"), {4}},
    };
    BankSearch search(context());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keywords.second.toStdString() + c.keywords.joiner1.toStdString() +
                     c.keywords.third.toStdString() + c.keywords.joiner2.toStdString());
        const BankSearch::Found found = search.search(BankSearch::NationalBank, examid, c.keywords);
        ASSERT_EQ(found.step, BankSearch::Done) << found.message.toStdString();
        QVector<int> expected;
        for (int position : c.found)
            expected << ids.at(position - 1);
        // The rows come in random order, so the ids are sorted before the comparison. The expected
        // list is ascending already, because positions and ids rise together.
        QVector<int> got = found.ids;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(found.message.isEmpty());
    }
}

TEST_P(BankSearchTest, PatternCharactersInAKeywordAreMatchedLiterally)
{
    const int examid = stagingExam();
    // The rows come mostly in pairs: one holds the character itself, the other would match if the
    // character had a meaning in the pattern. As a wildcard, 50% would also find 約500人 and A_1
    // would also find 代號AB1. An escape character has to be escaped itself, which the rows with !
    // and the backslash cover. The exam id 1 does not matter, since MyItems goes by creator.
    insertRows("ExamitemProvider",
               {itemRow(1, QStringLiteral("約50%的病人")), itemRow(1, QStringLiteral("約500人")),
                itemRow(1, QStringLiteral("代號A_1")), itemRow(1, QStringLiteral("代號AB1")),
                itemRow(1, QStringLiteral("注意!事項")), itemRow(1, QStringLiteral("注意事項")),
                itemRow(1, QStringLiteral("路徑C:\\temp"))});
    const struct
    {
        const char *keyword;
        const char *found;
    } cases[] = {
        {"50%", "題目 約50%的病人"},
        {"A_1", "題目 代號A_1"},
        {"意!", "題目 注意!事項"},
        {":\\t", "題目 路徑C:\\temp"},
    };
    BankSearch search(context());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        const BankSearch::Found found =
            search.search(BankSearch::MyItems, QString::number(examid), words(QString::fromUtf8(c.keyword)));
        // Exactly one hit is the point: two mean that a wildcard was active, none means that the
        // escaping damaged the keyword.
        ASSERT_EQ(found.ids.size(), 1) << found.text.toStdString();
        EXPECT_TRUE(found.text.contains(QString::fromUtf8(c.found))) << found.text.toStdString();
    }
}

TEST_P(BankSearchTest, TheOwnItemsOfTheTeacherAreFoundByKeywordExamOrCategory)
{
    const int examid = stagingExam();
    const int older = addExam();
    insertRows(
        "ExamitemProvider",
        {itemRow(older, QStringLiteral("心臟的腔室"), row({{"isimage", 27}, {"CorrectR", 0.5}})),
         itemRow(older, QStringLiteral("心臟瓣膜"), row({{"Category", "VALVE"}})),
         itemRow(older, QStringLiteral("心臟傳導"), row({{"Creatorid", 2100002}, {"Category", "CARD"}})),
         itemRow(7, QStringLiteral("肺臟"))});
    // The eleven lines of an item with a picture. %1 stands for its id, and the empty last string
    // is the blank line that closes the item.
    const QStringList firstItem = {
        "試題編號: %1  答對率: 0.50%", "圖片編號:  27", "題目 心臟的腔室", "A.甲", "B.乙", "C.丙", "D.丁",
        "★★★★★本題有未顯示圖片★★★★★",  "答案C",         "答對率: 0.50",    ""};
    // The row inserted first has the lowest id in this exam, so the first value is the item
    // described by firstItem.
    const int firstId =
        serverColumn("ExamitemProvider", "Select * from Examitem where (examid = :Q1) order by id", "id",
                     {{"Q1", older}})
            .value(0)
            .toInt();
    BankSearch search(context());
    const QString paper = QString::number(examid);

    const BankSearch::Found mine = search.search(BankSearch::MyItems, paper, words("心臟"));
    EXPECT_EQ(mine.ids.size(), 2) << "another teacher's item is left out";
    EXPECT_EQ(mine.caption, QStringLiteral("查詢我的試題庫"));
    EXPECT_EQ(mine.detail, QStringLiteral("資料筆數: 2 筆"));
    const int at = int(mine.ids.indexOf(firstId));
    ASSERT_GE(at, 0);
    EXPECT_EQ(mine.text.split(QLatin1Char('\n')).mid(at == 0 ? 0 : 9, 11),
              firstItem.join(QLatin1Char('\n')).arg(firstId).split(QLatin1Char('\n')));

    // The exam holds three items, but the one created by 2100002 is left out here too. Searching
    // by exam id does not open up the items of other teachers.
    const BankSearch::Found ofExam =
        search.search(BankSearch::ExamItems, paper, words(QString::number(older)));
    EXPECT_EQ(ofExam.ids.size(), 2);
    EXPECT_EQ(ofExam.caption, QStringLiteral("查詢自建試卷編號"));
    // Stored items of an exam: the star line after the rate line.
    EXPECT_TRUE(ofExam.text.contains(QStringLiteral("答案C\n答對率: 0.50\n★★★★★本題有未顯示圖片★★★★★\n")));

    // A category is matched by any part of it: ALV lies inside VALVE but not inside CARD.
    const BankSearch::Found category = search.search(BankSearch::CategoryItems, paper, words("ALV"));
    EXPECT_EQ(category.ids.size(), 1);
    EXPECT_TRUE(category.text.contains(QStringLiteral("題目 心臟瓣膜")));
    EXPECT_EQ(category.detail, QStringLiteral("計有: 1 筆資料符合"));
}

TEST_P(BankSearchTest, BankItemsShowTheirRateFromTheirUseCounts)
{
    // The rate is the share of uses that were not wrong: (8 - 2) / 8 = 0.75. The second row keeps
    // both counts at 0, where no rate can be computed.
    insertRows("NaExamProvider",
               {bankRow(QStringLiteral("心臟A"), row({{"usedN", 8}, {"Wrongn", 2}, {"isimage", 27}})),
                bankRow(QStringLiteral("心臟B"), row({{"isimage", 31}}))});
    const QString examid = QString::number(stagingExam());
    const BankSearch::Found found =
        BankSearch(context()).search(BankSearch::NationalBank, examid, words("心臟A"));
    ASSERT_EQ(found.ids.size(), 1);
    // The first line is cut off because it contains the id, which the server assigned.
    EXPECT_EQ(found.text.section(QLatin1Char('\n'), 1),
              QStringLiteral("圖片編號:  27\n題目 心臟A\nA.甲\nB.乙\nC.丙\nD.丁\n答案B\n答對率: 0.75\n"
                             "★★★★★本題有未顯示圖片★★★★★\n"));
    const BankSearch::Found unused =
        BankSearch(context()).search(BankSearch::NationalBank, examid, words("心臟B"));
    // With a use count of 0 the rate line is missing altogether instead of showing 0, and the star
    // line follows the answer directly.
    EXPECT_TRUE(unused.text.endsWith(QStringLiteral("答案B\n★★★★★本題有未顯示圖片★★★★★\n")));
}

TEST_P(BankSearchTest, The150RowWarningComesAt149RowsForOwnItemsOnly)
{
    const int examid = stagingExam();
    QVector<QVariantMap> bank, items;
    for (int i = 0; i < 149; ++i) {
        bank << bankRow(QStringLiteral("心臟%1").arg(i));
        items << itemRow(1, QStringLiteral("心臟%1").arg(i));
    }
    insertRows("NaExamProvider", bank);
    insertRows("ExamitemProvider", items);
    const QString warning = QStringLiteral("僅顯示前 150 筆資料，可用更多關鍵字來精準查詢!");
    // At 149 rows the bank search stays silent, while the two searches in the teacher's own items
    // already warn. The keyword "car" finds the category CARD, so case does not matter there.
    const struct
    {
        Source source;
        const char *keyword;
        bool warns;
    } cases[] = {
        {BankSearch::NationalBank, "心臟", false},
        {BankSearch::MyItems, "心臟", true},
        {BankSearch::CategoryItems, "car", true},
    };
    BankSearch search(context());
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.source));
        const BankSearch::Found found =
            search.search(c.source, QString::number(examid), words(QString::fromUtf8(c.keyword)));
        EXPECT_EQ(found.ids.size(), 149);
        EXPECT_EQ(found.message, c.warns ? warning : QString());
    }
}

TEST_P(BankSearchTest, TheBankCodeDrawsUpToTheCountOfEachUpperCasedCategory)
{
    // The bank code is the ExamComKey of an exam that belongs to another teacher. No exam is
    // opened in this test, so drawing does not depend on the editing mode.
    addExam(2100002, {{"ExamComKey", 482913}});
    QVector<QVariantMap> items;
    // Seven items of category A are split between two creators, four and three. Drawing five of
    // them is possible only if the creator is ignored.
    for (int i = 0; i < 7; ++i)
        items << itemRow(1, QStringLiteral("甲類%1").arg(i),
                         row({{"Category", "A"}, {"Creatorid", 2100002 + i % 2}}));
    for (int i = 0; i < 3; ++i)
        items << itemRow(2, QStringLiteral("乙類%1").arg(i), row({{"Category", "B"}}));
    // Category AB must stay out: a draw compares the whole category, unlike the category search,
    // which accepts a part.
    items << itemRow(2, QStringLiteral("丙類"), row({{"Category", "AB"}}));
    insertRows("ExamitemProvider", items);
    BankSearch search(context());

    // A blank count ends silently even though the code is right, whereas a wrong code gets a
    // message.
    EXPECT_EQ(search.draw(QStringLiteral("482913"), QStringLiteral("a, b"), QStringLiteral(" ")).step,
              BankSearch::Nothing);
    EXPECT_EQ(search.draw(QStringLiteral("111111"), QStringLiteral("a, b"), QStringLiteral("5")).message,
              QStringLiteral("輸入之題庫碼不正確!"));
    const BankSearch::Found drawn =
        search.draw(QStringLiteral("482913"), QStringLiteral("a, b"), QStringLiteral("5"));
    ASSERT_EQ(drawn.step, BankSearch::Done) << drawn.message.toStdString();
    // Five are asked for per category. A has seven and gives 5, B has only three and gives those
    // 3, so the label shows what was drawn and not what was requested.
    EXPECT_EQ(drawn.countLabel, QStringLiteral("試卷抽題數: ( 5, 3 )"));
    EXPECT_EQ(drawn.ids.size(), 8);
    const QStringList lines = drawn.text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("A(5) =================================="));
    EXPECT_EQ(lines.value(1 + 5 * 8), QStringLiteral(" B(3) =================================="));
    EXPECT_EQ(drawn.text.count(QStringLiteral("甲類")), 5);
    EXPECT_EQ(drawn.text.count(QStringLiteral("乙類")), 3);
    EXPECT_FALSE(drawn.text.contains(QStringLiteral("丙類")));
    EXPECT_FALSE(drawn.text.contains(QStringLiteral("答對率")));
    EXPECT_FALSE(CM1->CDSExamitem->isActive());
}

TEST_P(BankSearchTest, TickedItemsAreStagedWithTheirPicturesInOnePacket)
{
    const int examid = stagingExam(5);
    insertRows("NaExamProvider",
               {bankRow(QStringLiteral("國考一"), row({{"isimage", 27}, {"course", "醫學(二)"}})),
                bankRow(QStringLiteral("國考二"))});
    insertRows("ExamitemProvider", {itemRow(1, QStringLiteral("自建一"), row({{"isimage", 31}})),
                                    itemRow(1, QStringLiteral("自建二"), row({{"isimage", -20}}))});
    const QVariantList bankIds = serverColumn("NaExamProvider", "Select * from NaExam order by id", "id");
    const QVariantList itemIds = serverColumn("ExamitemProvider", "Select * from Examitem order by id", "id");
    BankSearch search(context());

    // The ids are passed in reverse, second row first, to show that items are staged in the order
    // given and not in the order of their ids.
    const BankSearch::Added fromBank =
        search.add(BankSearch::NationalBank, {bankIds[1].toInt(), bankIds[0].toInt()});
    ASSERT_EQ(fromBank.step, BankSearch::Done) << fromBank.message.toStdString();
    EXPECT_EQ(fromBank.message, QStringLiteral("試題已成功加入暫存試卷，目前已有 7 試題!"));
    const BankSearch::Added fromItems =
        search.add(BankSearch::MyItems, {itemIds[0].toInt(), itemIds[1].toInt()});
    EXPECT_EQ(fromItems.message, QStringLiteral("試題已成功加入暫存試卷，目前已有 9 試題!"));

    // mid(5) skips the items staged beforehand, which leaves the four added ones in the order of
    // adding.
    const auto column = [&](const char *field) {
        return serverColumn("TempExamProvider", "Select * from TempExam where examid = :Q1 order by id",
                            field, {{"Q1", examid}})
            .mid(5);
    };
    EXPECT_EQ(stagedQuestions(examid).mid(5), QStringList({"國考二", "國考一", "自建一", "自建二"}));
    // A positive picture number is copied and 0 stays 0, but the -20 of the last item arrives as
    // null.
    EXPECT_EQ(column("isimage"), QVariantList({0, 27, 31, QVariant()}));
    // A bank row has no category of its own, so its course is used; an item brings its Category
    // along.
    EXPECT_EQ(column("Category"), QVariantList({"醫學(一)", "醫學(二)", "CARD", "CARD"}));
    EXPECT_EQ(column("Answer"), QVariantList({"B", "B", "C", "C"}));
    EXPECT_EQ(column("score"), QVariantList({1.25, 1.25, 2.5, 2.5}));
    // The four rows get the id of the teacher who adds them, even the two whose bank rows carry
    // 3100001.
    EXPECT_EQ(column("creatorid"), QVariantList(4, 2100001));
    EXPECT_EQ(column("ChoiceD"), QVariantList(4, "丁")) << "without the stored items' padding";
    EXPECT_FALSE(CM1->CDSNaExam->isActive());
    EXPECT_FALSE(CM1->CDSExamitem->isActive());
}

TEST_P(BankSearchTest, AddingNeedsTickedItemsAndStagingMode)
{
    BankSearch search(context());
    // A missing source is noticed before the mode: no exam is open at this point, yet the call
    // ends without a message. The next call has a source and is stopped by the mode. The id 1 need
    // not exist, since neither call gets as far as reading it.
    EXPECT_EQ(search.add(BankSearch::NoSource, {1}).step, BankSearch::Nothing);
    EXPECT_EQ(search.add(BankSearch::NationalBank, {1}).message, QStringLiteral("目前編輯模式不可加入試題!"));
    const int stored = addExam();
    addStoredItems(stored, 1);
    ChoiceItems items(context());
    ASSERT_EQ(items.open(QString::number(stored), yes).step, ChoiceItems::Stored);
    EXPECT_EQ(search.add(BankSearch::MyItems, {1}).message,
              QStringLiteral("目前編輯模式不宜從題庫(考古題)加入試題!"));
    // Opening another exam in staging mode replaces the stored mode, so the empty selection is now
    // the only thing left to refuse.
    stagingExam();
    EXPECT_EQ(search.add(BankSearch::MyItems, {}).message, QStringLiteral("請選擇欲加入之試題編號!"));
}

TEST_P(BankSearchTest, APictureNumberOpensTheViewerOnlyForOnePicture)
{
    const int examid = addExam();
    insertRows("ExamImageProvider", {row({{"examid", examid}, {"creatorid", 2100001}, {"CFAcategory", 1}})});
    const int picture = serverColumn("ExamImageProvider", "Select * from Examimage where examid = :Q1", "id",
                                     {{"Q1", examid}})
                            .value(0)
                            .toInt();
    BankSearch search(context());
    QString failure;
    // An empty exam id looks the picture up by its number alone. With an exam id given, the
    // picture must also belong to that exam.
    EXPECT_TRUE(search.preparePicture(picture, {}, &failure)) << failure.toStdString();
    EXPECT_EQ(CM1->Showimgid, picture);
    EXPECT_TRUE(search.preparePicture(picture, QString::number(examid), &failure));
    EXPECT_FALSE(search.preparePicture(picture, QString::number(examid + 1), &failure));
    EXPECT_FALSE(search.preparePicture(picture + 1, {}, &failure));
    // A picture that is not found returns false but leaves the failure text empty, so a caller can
    // tell it from a real error.
    EXPECT_TRUE(failure.isEmpty());

    // Both accepted lines contain 圖, even though the second is a question. The refused line has
    // the same number 27 but is about an item.
    EXPECT_TRUE(BankSearch::isPictureLine(QStringLiteral("圖片編號:  27")));
    EXPECT_TRUE(BankSearch::isPictureLine(QStringLiteral("題目 見圖 27")));
    EXPECT_FALSE(BankSearch::isPictureLine(QStringLiteral("試題編號: 27  答對率: 0.50%")));
}

// A server refusing the packet (here: too large for it) stages none of the ticked items.
class RefusingCopyTest : public BankSearchTest
{
protected:
    // This replaces the base SetUp and does not call it, so the server is started once, with the
    // limit in place.
    void SetUp() override { startAuthoring({"--max-request-bytes", "16384"}); }
};

TEST_P(RefusingCopyTest, ACopyTheServerRefusesStagesNothing)
{
    const int examid = stagingExam(5);
    // A question has over 300 characters of three bytes each in UTF-8, which makes more than 22500
    // bytes for 25 rows, above the limit of 16384. Inserting row by row keeps the preparation
    // itself small; one call with 25 rows would carry as much text as the copy that is meant to
    // fail.
    for (int i = 0; i < 25; ++i)
        insertRows("NaExamProvider",
                   {bankRow(QStringLiteral("長題%1").arg(i) + QString(300, QChar(0x984C)))});
    QVector<int> ids;
    for (const QVariant &id : serverColumn("NaExamProvider", "Select * from NaExam order by id", "id"))
        ids << id.toInt();
    BankSearch search(context());
    const BankSearch::Added failed = search.add(BankSearch::NationalBank, ids);
    EXPECT_EQ(failed.step, BankSearch::Failed);
    // The rows must be gone on both sides. If they stayed in CDSTempExam as pending changes, the
    // next add would send them again and be refused too.
    EXPECT_EQ(stagedQuestions(examid).size(), 5);
    EXPECT_EQ(CM1->CDSTempExam->recordCount(), 5);
    EXPECT_EQ(CM1->CDSTempExam->changeCount(), 0);

    // The same object adds two of the same rows afterwards, which shows that only the size was
    // refused and that the failure left nothing behind to block later adds.
    EXPECT_EQ(search.add(BankSearch::NationalBank, ids.mid(0, 2)).step, BankSearch::Done);
    EXPECT_EQ(stagedQuestions(examid).size(), 7);
}

// Tests written with TEST_P run only for a suite that is instantiated. A derived fixture is a
// suite of its own, so it needs its own line and does not repeat the tests of its base.
XUMEXAM_ON_BOTH_BACKENDS(BankSearchTest);
XUMEXAM_ON_BOTH_BACKENDS(RefusingCopyTest);

} // namespace
