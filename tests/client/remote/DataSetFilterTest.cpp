#include "DataSetFilter.h"

#include <gtest/gtest.h>
#include <QDateTime>

using namespace xumexam;

namespace {

// The fields and rows the expressions run against, shaped like the item tables.
const QVector<FieldDef> kFields{
    {QStringLiteral("id"), FieldType::AutoInc, 0},     {QStringLiteral("Question"), FieldType::Text, 1000},
    {QStringLiteral("Choicea"), FieldType::Text, 200}, {QStringLiteral("CreatorId"), FieldType::Integer, 0},
    {QStringLiteral("score"), FieldType::Float, 0},    {QStringLiteral("Answer"), FieldType::FixedText, 2},
    {QStringLiteral("CourseID"), FieldType::Text, 10}, {QStringLiteral("examdate"), FieldType::DateTime, 0}};

QVector<QVariant> item(qint64 id, const QString &question, const QString &choiceA, const QVariant &creator,
                       double score, const QString &answer, const QVariant &course, const QVariant &date)
{
    return {id, question, choiceA, creator, score, answer, course, date};
}

const QVector<QVector<QVariant>> kRows{
    item(1, QStringLiteral("下圖為何者"), QStringLiteral("甲"), 5123, 2.5, QStringLiteral("A "),
         QStringLiteral("101"), QDateTime(QDate(2024, 1, 15), QTime(9, 0))),
    item(2, QStringLiteral("It's a Dog"), QStringLiteral("見附圖"), 5123, 1, QStringLiteral("B "),
         QStringLiteral("20"), QDateTime(QDate(2024, 3, 1), QTime(13, 30))),
    item(3, QStringLiteral("plain"), QStringLiteral("cat"), 77, 4, QStringLiteral("A "), QVariant(),
         QVariant()),
    item(4, QStringLiteral("100%_sure"), QString(), QVariant(), 0, QStringLiteral("C "),
         QStringLiteral("abc"), QDateTime(QDate(2023, 12, 31), QTime(23, 59))),
};

QList<qint64> matching(const QString &expression)
{
    DataSetFilter filter;
    QString error;
    EXPECT_TRUE(filter.parse(expression, kFields, &error)) << error.toStdString();
    QList<qint64> ids;
    for (const auto &row : kRows) {
        if (filter.matches(row))
            ids << row[0].toLongLong();
    }
    return ids;
}

struct FilterCase
{
    const char *expression;
    QList<qint64> ids;
};

class DataSetFilterForms : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(DataSetFilterForms, SelectTheRowsTheExpressionDescribes)
{
    EXPECT_EQ(matching(QString::fromUtf8(GetParam().expression)), GetParam().ids) << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(
    Expressions, DataSetFilterForms,
    ::testing::Values(
        // LIKE with % on either side of a field, joined by OR as the item search writes it.
        FilterCase{"Question like '%圖%' OR Choicea like '%圖%'", {1, 2}},
        // LIKE ignores case and takes _ for one character; % and _ in the text are wildcards too.
        FilterCase{"Question like '%dog'", {2}}, FilterCase{"Question LIKE 'p_a%'", {3}},
        FilterCase{"Question like '100%'", {4}}, FilterCase{"Question not like '%a%'", {1, 4}},
        // Bracketed names; text against a number compares as numbers.
        FilterCase{"[CreatorId] = '5123'", {1, 2}}, FilterCase{"CreatorId = 5123", {1, 2}},
        FilterCase{"CreatorId <> 5123", {3}}, FilterCase{"[CreatorId] <> '77'", {1, 2}},
        // Numbers in every comparison; a whole number against a fraction.
        FilterCase{"score >= 2.5", {1, 3}}, FilterCase{"score > 2.5", {3}}, FilterCase{"score < 1", {4}},
        FilterCase{"score <= 1", {2, 4}}, FilterCase{"id > -1 and id < 3", {1, 2}},
        // Text compares as stored, blanks of fixed text included; a quote doubled inside quotes.
        FilterCase{"Answer = 'A '", {1, 3}}, FilterCase{"Answer = 'A'", {}},
        FilterCase{"Question = 'It''s a Dog'", {2}},
        // Text that reads as a number compares with a number by value; other text by character.
        FilterCase{"CourseID > 50", {1, 4}}, FilterCase{"CourseID > '50'", {4}},
        // A comparison with null holds for no row; IS NULL finds them.
        FilterCase{"CreatorId <> 0", {1, 2, 3}}, FilterCase{"CourseID is null", {3}},
        FilterCase{"CourseID IS NOT NULL and CreatorId IS NULL", {4}},
        // Date-times against quoted dates.
        FilterCase{"examdate >= '2024-01-01'", {1, 2}}, FilterCase{"examdate < '2024/3/1 13:30:00'", {1, 4}},
        FilterCase{"examdate = '2024-3-1 13:30'", {2}},
        // AND binds tighter than OR; NOT and parentheses.
        FilterCase{"CreatorId = 77 or CreatorId = 5123 and score < 2", {2, 3}},
        FilterCase{"(CreatorId = 77 or CreatorId = 5123) and score < 2", {2}},
        FilterCase{"(CreatorId = 77 or CreatorId = 5123) and not (score > 2)", {2}},
        FilterCase{"NOT Answer = 'A ' AND NOT (id = 2)", {4}}, FilterCase{"  ", {1, 2, 3, 4}}));

TEST(DataSetFilterTest, RefusesWhatItCannotReadAndKeepsThePreviousExpression)
{
    DataSetFilter filter;
    QString error;
    ASSERT_TRUE(filter.parse(QStringLiteral("id = 1"), kFields, &error));
    for (const char *bad : {"Nosuchfield = 1", "id =", "id = 'open", "(id = 1", "id = 1)", "id 1", "[id = 1",
                            "id = 1 and", "id # 1", "Question like", "id is 5", "not"}) {
        error.clear();
        EXPECT_FALSE(filter.parse(QString::fromLatin1(bad), kFields, &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    EXPECT_TRUE(filter.matches(kRows[0]));
    EXPECT_FALSE(filter.matches(kRows[1]));
}

TEST(DataSetFilterTest, CompareValuesOrdersNullFirstAndNumbersByValue)
{
    EXPECT_LT(DataSetFilter::compareValues(QVariant(), QVariant(qint64(-5))), 0);
    EXPECT_EQ(DataSetFilter::compareValues(QVariant(), QVariant()), 0);
    EXPECT_LT(DataSetFilter::compareValues(qint64(9), qint64(10)), 0);
    EXPECT_LT(DataSetFilter::compareValues(QStringLiteral("9"), qint64(10)), 0);
    EXPECT_GT(DataSetFilter::compareValues(QStringLiteral("9"), QStringLiteral("10")), 0);
    EXPECT_EQ(DataSetFilter::compareValues(QStringLiteral("abc"), QStringLiteral("ABC"), Qt::CaseInsensitive),
              0);
    EXPECT_NE(DataSetFilter::compareValues(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    EXPECT_EQ(DataSetFilter::compareValues(qint64(9007199254740993LL), qint64(9007199254740992LL)), 1);
}

} // namespace
