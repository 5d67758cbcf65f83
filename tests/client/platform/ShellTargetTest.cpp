/*
 * Checks which targets openWithShell() accepts, using a FakeWorkstation that records the addresses
 * it would open. Web links with a host and existing local files, given as a path or a file
 * address, are passed on; other schemes, missing files and empty text are refused. For each case
 * both the returned flag and the recorded list are compared, so a refused target must also leave
 * nothing recorded.
 */
#include "workstation/FakeWorkstation.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace xumexam;

namespace {

TEST(ShellTargetTest, OnlyExistingFilesAndWebLinksReachTheShell)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString paper = folder.filePath(QStringLiteral("s1001 checked paper.html"));
    QFile file(paper);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty, as it just has to exist; the spaces in its name check that a plain
    // path becomes a proper file address.
    file.close();

    const struct
    {
        QString target;
        QUrl opened; // empty: refused
    } cases[] = {
        {QStringLiteral("https://exam.example.edu/rules"),
         QUrl(QStringLiteral("https://exam.example.edu/rules"))},
        {QStringLiteral("HTTP://media.example.edu:81/V15.mp4"),
         QUrl(QStringLiteral("http://media.example.edu:81/V15.mp4"))},
        {paper, QUrl::fromLocalFile(paper)},
        {QUrl::fromLocalFile(paper).toString(), QUrl::fromLocalFile(paper)},
        {folder.filePath(QStringLiteral("missing.html")), QUrl()},
        {QStringLiteral("file:///no/such/file"), QUrl()},
        {QStringLiteral("javascript:alert(1)"), QUrl()},
        {QStringLiteral("ftp://files.example.edu/a"), QUrl()},
        {QStringLiteral("mailto:office@example.edu"), QUrl()},
        {QStringLiteral("http:///no-host"), QUrl()},
        {QString(), QUrl()},
    };
    for (const auto &c : cases) {
        // Made anew for each case, so the list holds at most the one address from this target.
        FakeWorkstation workstation;
        EXPECT_EQ(workstation.openWithShell(c.target), !c.opened.isEmpty()) << c.target.toStdString();
        std::vector<std::string> opened;
        for (const QUrl &url : workstation.openedUrls())
            opened.push_back(url.toString().toStdString());
        const std::vector<std::string> expected =
            c.opened.isEmpty() ? std::vector<std::string>()
                               : std::vector<std::string>{c.opened.toString().toStdString()};
        EXPECT_EQ(opened, expected) << c.target.toStdString();
    }
}

} // namespace
