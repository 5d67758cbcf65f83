/*
 * Runs the server program with --version and --help, and checks the exit code and the printed
 * text, each time next to a database option that names an unusable path.
 */
#include "ClientVersion.h"
#include "TestServer.h"

#include <gtest/gtest.h>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(ServerCommandLineTest, VersionAndHelpArePrintedWithoutTouchingTheDatabase)
{
    TestServer program(Backend::Sqlite);
    QString output;
    // A database that cannot open shows that neither option reaches it.
    const QStringList unusable = {QStringLiteral("--database"),
                                  QStringLiteral("sqlite:/no/such/folder/x.db")};
    ASSERT_EQ(program.runProgram(unusable + QStringList{"--version"}, &output), 0) << output.toStdString();
    // The whole output is compared, so one extra line, such as a database message, fails the test.
    // The help text below is only searched for fragments.
    EXPECT_EQ(output, QStringLiteral("xumexam-server %1\n").arg(ClientVersion));

    ASSERT_EQ(program.runProgram(unusable + QStringList{"--help"}, &output), 0) << output.toStdString();
    for (const char *kind :
         {"departments (ExamDept)", "users (ExamUser)", "courses (ExamCourse)", "enrolment (ExamCourseUser)",
          "subjects (NaCourse)", "--version", "hash-secret", "--log-file"})
        EXPECT_TRUE(output.contains(QLatin1String(kind))) << kind << "\n" << output.toStdString();
}

} // namespace
