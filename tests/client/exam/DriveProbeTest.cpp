#include "DriveProbe.h"
#include "workstation/FakeWorkstation.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace xumexam;

namespace {

// Drive roots as folders of a temporary directory, each drive in a folder of its letter.
class DriveProbeTest : public ::testing::Test
{
protected:
    // The roots are counted from 1 to 10 while the list starts at 0; slot 0 stays empty.
    void SetUp() override
    {
        const QStringList list = Workstation::driveRoots();
        for (int i = 1; i <= 10; ++i)
            roots[size_t(i)] = list.at(i - 1);
    }

    // Makes the folder before mapping it, so the drive is writable. The returned path is also what
    // setFreeSpace needs.
    QString addDrive(const QString &letter)
    {
        const QString folder = dir.filePath(letter);
        QDir().mkpath(folder);
        workstation.setDriveFolder(letter + QStringLiteral(":\\"), folder);
        return folder;
    }

    // Every file on every drive, as "<letter>/<name>".
    QStringList filesOnDrives() const
    {
        QStringList files;
        for (const QString &letter : QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &name : QDir(dir.filePath(letter)).entryList(QDir::Files))
                files << letter + QLatin1Char('/') + name;
        return files;
    }

    QTemporaryDir dir;
    FakeWorkstation workstation;
    std::array<QString, 11> roots;
};

TEST_F(DriveProbeTest, DriveDAndTheFirstOtherWritableDriveAreMarked)
{
    // D is marked when present, and one other drive at most: with D, E and F the search ends at E,
    // and without D it ends at F, leaving M out.
    const struct
    {
        const char *what;
        QStringList drives;
        QStringList marked;
        QString label;
    } cases[] = {
        {"D only", {"D"}, {"D:\\"}, QStringLiteral("暫存USB磁碟:  D:\\ ")},
        {"D, E and F", {"D", "E", "F"}, {"D:\\", "E:\\"}, QStringLiteral("暫存USB磁碟:  D:\\ E:\\ ")},
        {"F and M without D", {"F", "M"}, {"F:\\"}, QStringLiteral("暫存USB磁碟:  F:\\ ")},
        {"none", {}, {}, QStringLiteral("暫存USB磁碟:  ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new machine for each case keeps the drives of one case from showing up in the next.
        FakeWorkstation machine;
        for (const QString &letter : c.drives) {
            // The case's text is part of the folder name, so D in one case and D in another are
            // separate folders. All of them lie in the temporary directory, where filesOnDrives
            // finds them.
            const QString folder = dir.filePath(QString::fromLatin1(c.what) + letter);
            QDir().mkpath(folder);
            machine.setDriveFolder(letter + QStringLiteral(":\\"), folder);
        }
        const DriveProbe::Result result = DriveProbe::probe(machine, roots);
        EXPECT_EQ(result.markedRoots, c.marked);
        EXPECT_EQ(result.label(), c.label);
        // Marks and roots share their index, so each drive that isn't expected must hold 0 and not
        // merely be absent from the list.
        for (size_t i = 1; i <= 10; ++i)
            EXPECT_EQ(result.marks[i], c.marked.contains(roots[i]) ? 1 : 0) << roots[i].toStdString();
    }
    // The probes are gone again from every drive.
    EXPECT_EQ(filesOnDrives(), QStringList());
}

TEST_F(DriveProbeTest, ACandidatesOwnFileOfTheProbesNameIsLeftAsItWas)
{
    const QString d = addDrive("D");
    addDrive("E");
    for (const char *name : {"1.txt", "1-1.txt"}) {
        QFile own(QDir(d).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("my notes");
    }

    const DriveProbe::Result result = DriveProbe::probe(workstation, roots);
    EXPECT_EQ(result.markedRoots, QStringList({"D:\\", "E:\\"}));
    // The listing is sorted by name, and the hyphen comes before the dot.
    EXPECT_EQ(filesOnDrives(), QStringList({"D/1-1.txt", "D/1.txt"}));
    for (const char *name : {"1.txt", "1-1.txt"}) {
        QFile own(QDir(d).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        EXPECT_EQ(own.readAll(), QByteArray("my notes"));
    }
}

TEST_F(DriveProbeTest, ADriveThatIsGoneOrFullIsSkipped)
{
    addDrive("D");
    // E was taken out after the drives were listed; F has no space left.
    workstation.setDriveFolder(QStringLiteral("E:\\"), dir.filePath(QStringLiteral("pulled-out")));
    // Zero free space makes F fail although its folder exists. E fails because its folder was
    // never made, so the search has to go on to G.
    workstation.setFreeSpace(addDrive("F"), 0);
    addDrive("G");

    const DriveProbe::Result result = DriveProbe::probe(workstation, roots);
    EXPECT_EQ(result.markedRoots, QStringList({"D:\\", "G:\\"}));
    EXPECT_EQ(filesOnDrives(), QStringList());
}

} // namespace
