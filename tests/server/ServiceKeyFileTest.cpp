/*
 * Writes small key files into a temporary directory and checks, case by case, whether
 * ServiceKeyFile::read accepts them and which key it returns.
 */
#include "ServiceKeyFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace xumexam;

namespace {

TEST(ServiceKeyFileTest, TheKeyIsTheFirstLineAndAtLeast32Characters)
{
    const QString key32 = QStringLiteral("0123456789abcdef0123456789abcdef");
    struct Case
    {
        const char *what;
        QByteArray content; // empty: no file
        bool read;
        QString key;
    };
    // The 32 and 31 character rows sit on either side of the limit. The row with the short first
    // line shows that a long enough second line does not make up for it.
    const Case cases[] = {
        {"a key of 32 characters", key32.toLatin1(), true, key32},
        {"the first line, trimmed", "  " + key32.toLatin1() + "  \nsecond line\n", true, key32},
        {"31 characters", key32.left(31).toLatin1() + "\n", false, {}},
        {"a short first line before a long one", "short\n" + key32.toLatin1(), false, {}},
        {"no file", {}, false, {}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.what));
        // Without content no file is created, so read meets a missing path. Paths differ per case,
        // which keeps an earlier file from standing in.
        if (!c.content.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        QString key, error;
        EXPECT_EQ(ServiceKeyFile::read(path, &key, &error), c.read) << c.what;
        if (c.read)
            EXPECT_EQ(key, c.key) << c.what;
        else
            EXPECT_TRUE(error.contains(path)) << c.what << ": " << error.toStdString();
    }
}

} // namespace
