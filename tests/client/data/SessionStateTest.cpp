/*
 * Checks how the client picks its server and how it works out the academic year and semester. The
 * two rules are first tested alone with tables of inputs, then together through a TCM1 on a live
 * connection. There the workstation address and ap.txt are changed between openings, and the
 * connection is closed and reopened each time because the choice is made on opening. The steps
 * build on one another, since the server label carries over from the opening before.
 */
#include "AcademicYear.h"
#include "ClientFixture.h"
#include "ClientModuleUnit1.h"
#include "ServerChoice.h"
#include "text/TextFile.h"

#include <QDir>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(ServerChoiceTest, ExamRoomsGoToThePrimaryServer)
{
    const std::array<int, 2> campus{140, 128};
    const std::array<int, 2> rooms{31, 32};
    const struct
    {
        const char *address;
        bool hasApTxt;
        const char *apTxt;
        const char *word;
    } cases[] = {
        {"140.128.31.64", false, "", "exam"},
        {"140.128.32.240", false, "", "exam"},
        {"140.128.31.63", false, "", "exam2"},
        {"140.128.32.241", false, "", "exam2"},
        {"140.128.33.100", false, "", "exam2"},
        {"10.0.31.100", false, "", "exam2"},
        {"", false, "", "exam2"},
        {"140.128.31", false, "", "exam2"},
        {"140.128.031.0100", false, "", "exam"},
        {"140.128.31.64", true, " exam2 \r\nexam\r\n", "exam2"},
        {"10.0.0.1", true, "exam", "exam"},
        {"140.128.31.64", true, "main-hall", "main-hall"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ServerChoice::serverWord(c.hasApTxt, QString::fromLatin1(c.apTxt),
                                           QString::fromLatin1(c.address), campus, rooms),
                  QString::fromLatin1(c.word))
            << c.address << " / " << c.apTxt;
    }
}

TEST(AcademicYearTest, FollowsTheMonthOfTheServerDate)
{
    const struct
    {
        QDate date;
        int year;
        int semester;
    } cases[] = {{QDate(2024, 1, 15), 112, 1},
                 {QDate(2024, 2, 1), 112, 2},
                 {QDate(2024, 8, 1), 113, 1},
                 {QDate(2024, 7, 31), 112, 2},
                 {QDate(2023, 12, 31), 112, 1}};
    for (const auto &c : cases) {
        const AcademicYear academic = AcademicYear::of(c.date);
        EXPECT_EQ(academic.year, c.year) << c.date.toString().toStdString();
        EXPECT_EQ(academic.semester, c.semester) << c.date.toString().toStdString();
    }
}

class ConnectionChoiceTest : public ClientFixture
{
protected:
    void SetUp() override
    {
        startClient({}, {{"network/campusPrefix", "140.128"},
                         {"network/examRoomSubnet1", 31},
                         {"network/examRoomSubnet2", 32},
                         {"server/secondaryHost", "localhost"}});
    }
};

TEST_P(ConnectionChoiceTest, EveryOpeningRepeatsTheServerChoice)
{
    // The address is set before the module is built because building it already opens the
    // connection.
    environment->workstation().setIPv4Address("140.128.31.64");
    TCM1 module;
    ASSERT_TRUE(module.SQLConnection1->isConnected()) << module.SQLConnection1->lastError().toStdString();
    EXPECT_EQ(module.SQLConnection1->connectionName(), QStringLiteral("DataSnapCONNECTION"));
    EXPECT_EQ(module.ConnAP, QStringLiteral("AP Server 1"));
    // The whole list is compared, so order and exact spelling count as well as the values.
    EXPECT_EQ(
        module.SQLConnection1->params(),
        QStringList({"DriverUnit=xumexam_remote", "CommunicationProtocol=tcp/ip", "DatasnapContext=datasnap/",
                     "DriverPackageLoader=xumexam_remote", "DriverName=DataSnap", "HostName=127.0.0.1",
                     QStringLiteral("port=%1").arg(server->port()), "Filters={}"}));
    // The shipped version spelled out, so a change of ClientVersion is a deliberate one.
    EXPECT_EQ(module.VerSion, QStringLiteral("4.05"));
    EXPECT_EQ(module.HardDiskArray[1], QStringLiteral("D:\\"));
    EXPECT_EQ(module.HardDiskArray[10], QStringLiteral("M:\\"));

    // The workstation moved to another subnet: the next opening goes to the secondary server.
    environment->workstation().setIPv4Address("140.128.31.63");
    module.SQLConnection1->close();
    ASSERT_TRUE(module.SQLConnection1->setConnected(true))
        << module.SQLConnection1->lastError().toStdString();
    EXPECT_EQ(module.ConnAP, QStringLiteral("AP Server 2"));
    EXPECT_TRUE(module.SQLConnection1->params().contains("HostName=localhost"));

    // A word in ap.txt that names neither server leaves the label and adds no host.
    ASSERT_TRUE(TextFile::writeUtf8(QDir(environment->folder()).filePath("ap.txt"), "main-hall\r\n"));
    module.SQLConnection1->close();
    // The result is not asserted, because this opening has no host; what matters is the label and
    // the parameters it leaves.
    module.SQLConnection1->setConnected(true);
    EXPECT_EQ(module.ConnAP, QStringLiteral("AP Server 2"));
    for (const QString &line : module.SQLConnection1->params())
        EXPECT_FALSE(line.startsWith("HostName=")) << line.toStdString();

    // The address still ends in 31.63, which alone would pick the secondary server, so the primary
    // label shows that the file decided.
    ASSERT_TRUE(TextFile::writeUtf8(QDir(environment->folder()).filePath("ap.txt"), " exam \r\n"));
    module.SQLConnection1->close();
    ASSERT_TRUE(module.SQLConnection1->setConnected(true));
    EXPECT_EQ(module.ConnAP, QStringLiteral("AP Server 1"));
    ASSERT_TRUE(module.SetAcademicYearFromServer());
    // Year 112 with semester 2 matches a server date between February and July 2024.
    EXPECT_EQ(module.ExamYear, 112);
    EXPECT_EQ(module.ExamSemester, 2);
}

XUMEXAM_ON_BOTH_BACKENDS(ConnectionChoiceTest);

} // namespace
