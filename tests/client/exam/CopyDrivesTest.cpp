#include "CopyDrives.h"
#include "ClientModuleUnit1.h"
#include "DriveProbe.h"
#include "TestClientEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// A candidate of exam 7 with drive folders standing in for D:\ to G:\.
class CopyDrivesTest : public ::testing::Test
{
protected:
    // The drive arrays of the module count from 1 and the folders from 0, so drives[0] stands for
    // HardDiskArray[1], which is D:\.
    void SetUp() override
    {
        CM1 = &module;
        module.Examid = 7;
        module.UserID = QStringLiteral("4100001");
        for (int i = 0; i < 4; ++i)
            environment.workstation().setDriveFolder(module.HardDiskArray[i + 1], drives[i].path());
    }
    // The module is a member of the fixture and goes away with it, so the global pointer must not
    // outlast the test.
    void TearDown() override { CM1 = nullptr; }

    UseCaseContext context()
    {
        return UseCaseContext{module, environment.settings(), environment.workstation()};
    }
    // Takes the drive number as the module counts it: 1 is D:\.
    QString copyOn(int drive, const QString &name) const
    {
        return QDir(drives[drive - 1].path()).filePath(QStringLiteral("xumexamfile/7/4100001/") + name);
    }

    TestClientEnvironment environment;
    TCM1 module;
    QTemporaryDir drives[4];
};

TEST_F(CopyDrivesTest, AFileGoesHereAndToEveryMarkedDrive)
{
    module.SaveArray[1] = 1;
    module.SaveArray[2] = 1;
    CopyDrives copies(context());
    ASSERT_TRUE(copies.write("4100001Quiz.txt", "first"));
    EXPECT_TRUE(QFile::exists(environment.settings().workingFolder().filePath("4100001Quiz.txt")));
    EXPECT_TRUE(QFile::exists(copyOn(1, "4100001Quiz.txt")));
    EXPECT_TRUE(QFile::exists(copyOn(2, "4100001Quiz.txt")));
    // The third drive is present and writable but has no mark, so it gets no copy.
    EXPECT_FALSE(QFile::exists(copyOn(3, "4100001Quiz.txt")));
}

TEST_F(CopyDrivesTest, ADriveThatFailsIsUnmarkedAndTheDrivesProbedAgain)
{
    module.SaveArray[1] = 1;
    module.SaveArray[2] = 1;
    // E:\ is pulled out; F:\ and G:\ stay unwritable for this test by being gone too.
    for (int drive : {2, 3, 4})
        environment.workstation().setDriveFolder(module.HardDiskArray[drive], QString());
    CopyDrives copies(context());
    ASSERT_TRUE(copies.write("4100001Fill_900.txt", "x"));
    EXPECT_EQ(module.SaveArray[1], 1);
    EXPECT_EQ(module.SaveArray[2], 0);
    ASSERT_TRUE(copies.write("4100001Fill_901.txt", "y"));
    EXPECT_TRUE(QFile::exists(copyOn(1, "4100001Fill_901.txt")));
}

TEST_F(CopyDrivesTest, TheProbeMarksThreeDrivesAtMostAndLeavesTheCandidatesFileAlone)
{
    QFile own(QDir(drives[0].path()).filePath("xumexam.txt"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();
    const DriveProbe::Result result =
        DriveProbe::reprobe(environment.workstation(), module.HardDiskArray, module.SaveArray);
    // All four drives are writable, so the limit of three is what leaves the last one without a
    // mark.
    EXPECT_EQ(result.marks[1] + result.marks[2] + result.marks[3] + result.marks[4], 3);
    EXPECT_EQ(result.marks[4], 0);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("mine"));
    // Nothing but the candidate's own file is left on D:\, so the probe has cleared away whatever
    // it wrote.
    EXPECT_EQ(QDir(drives[0].path()).entryList(QDir::Files), QStringList{"xumexam.txt"});
}

} // namespace
