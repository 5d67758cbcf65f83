/*
 * Checks that WorkingFolder joins names to its base path only when the result stays inside, and
 * otherwise returns an empty path. The tests compare path text and do not create the folder.
 */
#include "files/WorkingFolder.h"

#include <gtest/gtest.h>
#include <QDir>

using namespace xumexam;

namespace {

TEST(WorkingFolderTest, BuildsPathsOnlyFromNamesThatStayInside)
{
    const WorkingFolder folder(QStringLiteral("/srv/xumexam"));
    // A name must be a single plain component. Just the exact names . and .. are special, so
    // ..hidden passes. Backslashes are refused as well as slashes, and so is an embedded null
    // character, at which C file functions would cut the name short.
    const struct
    {
        QString name;
        QString path; // empty: refused
    } cases[] = {
        {QStringLiteral("s1001_7.txt"), QStringLiteral("/srv/xumexam/s1001_7.txt")},
        {QStringLiteral("ap.txt"), QStringLiteral("/srv/xumexam/ap.txt")},
        {QStringLiteral("..hidden"), QStringLiteral("/srv/xumexam/..hidden")},
        {QStringLiteral("../etc/passwd"), QString()},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("."), QString()},
        {QStringLiteral("sub/file.txt"), QString()},
        {QStringLiteral("/etc/passwd"), QString()},
        {QStringLiteral("..\\..\\boot.ini"), QString()},
        {QStringLiteral("a").append(QChar(0)).append(QStringLiteral(".txt")), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(folder.filePath(c.name).toStdString(), c.path.toStdString()) << c.name.toStdString();

    EXPECT_EQ(
        folder.nestedPath({QStringLiteral("xumexamfile"), QStringLiteral("7"), QStringLiteral("s1001")}),
        QStringLiteral("/srv/xumexam/xumexamfile/7/s1001"));
    // One bad part refuses the whole path; dropping or resolving the .. would yield a different
    // folder than the one asked for.
    EXPECT_EQ(
        folder.nestedPath({QStringLiteral("xumexamfile"), QStringLiteral(".."), QStringLiteral("s1001")}),
        QString());
}

TEST(WorkingFolderTest, DefaultsToTheCurrentDirectory)
{
    EXPECT_EQ(WorkingFolder().path(), QDir::currentPath());
}

} // namespace
