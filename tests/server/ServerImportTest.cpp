/*
 * Feeds CSV files to the server's import command and reads the tables back through a client to see
 * what was stored. The import helper writes the bytes to a file in the server's folder and returns
 * the command's exit code and output; the rows helper turns a query's reply into text that can be
 * compared with literals. The tests cover first imports in several encodings, later imports that
 * update or insert by key, and files that are refused as a whole. The steps of the update test
 * build on one another, so their order matters.
 */
#include "ServerFixture.h"
#include "TestRows.h"

#include <iconv.h>
#include <QDir>
#include <QFile>

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Text in the campus's ANSI code page, as the exam office's spreadsheets save it.
QByteArray big5(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("CP950", "UTF-8");
    // CP950 needs at most two bytes for a character, so twice the UTF-8 length is ample, and the
    // 16 extra bytes keep the buffer from being empty for empty text.
    QByteArray out(utf8.size() * 2 + 16, '\0');
    // iconv takes a non-const input pointer but does not write through it, hence the cast.
    char *in = const_cast<char *>(utf8.constData());
    char *to = out.data();
    size_t inLeft = size_t(utf8.size()), outLeft = size_t(out.size());
    // iconv advances both pointers and counts down what is left on each side, so outLeft ends as
    // the unused part of the buffer.
    iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    // Cuts off the unused tail. For 醫學系 the UTF-8 text has 9 bytes and the buffer 34; 6 are
    // written, outLeft is 28, and 6 bytes remain.
    out.resize(out.size() - qsizetype(outLeft));
    return out;
}

QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

QByteArray withByteOrderMark(const char *text)
{
    // Spreadsheets put these three bytes before UTF-8 text. If the import did not skip them, they
    // would become part of the first header name and that column would be unknown.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text;
}

struct CommandRun
{
    // Stays -1 until the command has run, so a run that did not take place does not look like a
    // success.
    int exitCode = -1;
    QString output;
};

class ServerImportTest : public ServerFixture
{
protected:
    // The command is given the bare file name, which has to be found in the server's folder.
    // Options follow the name on the command line, and the output is returned for the checks on
    // counts and messages.
    CommandRun import(const char *kind, const QByteArray &bytes, const QStringList &options = {})
    {
        // The counter gives each import in a test a file of its own, so no run reads what an
        // earlier one left.
        const QString name = QStringLiteral("import-%1.csv").arg(++m_files);
        QFile file(QDir(server->folder()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before the command starts, so that all buffered bytes are on disk when it reads
        // the file.
        file.close();
        CommandRun run;
        run.exitCode = server->runCommand(
            QStringList{QStringLiteral("import"), QString::fromLatin1(kind), name} + options, &run.output);
        return run;
    }

    // The rows of a table as text, in the order asked for.
    QVector<QStringList> rows(const char *table, const char *columns, const char *orderBy)
    {
        // The provider's name is the table's name with Provider added, so a table can be read here
        // if it has a provider named that way.
        const QString provider = QString::fromLatin1(table) + QStringLiteral("Provider");
        const auto answer = client->open(
            provider, QStringLiteral("Select %1 from %2 order by %3")
                          .arg(QLatin1String(columns), QLatin1String(table), QLatin1String(orderBy)));
        EXPECT_TRUE(answer.ok()) << answer.error.message.toStdString();
        QVector<QStringList> out;
        for (const auto &row : answer.reply.rows) {
            QStringList values;
            for (const QVariant &v : row)
                values << v.toString().trimmed();
            out << values;
        }
        return out;
    }

    int m_files = 0;
};

TEST_P(ServerImportTest, EachKindRoundTripsInEachEncoding)
{
    struct Case
    {
        const char *kind;
        QByteArray bytes;
        QStringList options;
        const char *table;
        const char *columns;
        const char *orderBy;
        // Listed in the order of orderBy, not of the file: the users file gives 4200001 first, but
        // 2200001 is expected first. Its size is also the number of inserted rows the output must
        // report.
        QVector<QStringList> expected;
    };
    const Case cases[] = {
        {"departments",
         big5(QStringLiteral("dept\r\n醫學系\r\n牙醫學系\r\n")),
         {"--encoding", "ansi"},
         "ExamDept",
         "dept",
         "id",
         {{"醫學系"}, {"牙醫學系"}}},
        // Header names in any case; quoted commas and quotes; the 6-character password as given.
        {"users",
         withByteOrderMark("UserID,UserName,UserType,UserPwd,Email,DepName\n"
                           "4200001,\"王, 小明\",1,A12345,s1@example.edu,醫學系\n"
                           "2200001,\"李 \"\"老師\"\"\",2,t12345,,\n"),
         {},
         "ExamUser",
         "userid, username, usertype, email, depname",
         "userid",
         {{"2200001", "李 \"老師\"", "2", "", ""}, {"4200001", "王, 小明", "1", "s1@example.edu", "醫學系"}}},
        {"courses",
         utf8("syear,sem,seqno,chineseco,userid\n113,1,1131002,藥理學,2200001\n"
              "113,1,1131001,\"解剖學\n(含實驗)\",2200001\n"),
         {},
         "ExamCourse",
         "seqno, chineseco",
         "seqno",
         {{"1131001", "解剖學\n(含實驗)"}, {"1131002", "藥理學"}}},
        // CRLF line ends, an empty line, no line end after the last row.
        {"enrolment",
         utf8("syear,sem,seqno,userid\r\n113,1,1131001,4200001\r\n\r\n113,1,1131001,4200002"),
         {},
         "ExamCourseUser",
         "seqno, userid",
         "userid",
         {{"1131001", "4200001"}, {"1131001", "4200002"}}},
        {"NaCourse",
         big5(QStringLiteral("Dept,ExamCourse\n醫學系,醫學(一)\n藥學系,藥理學\n")),
         {"--encoding", "ansi", "--code-page", "BIG5"},
         "NaCourse",
         "Dept, ExamCourse",
         "id",
         {{"醫學系", "醫學(一)"}, {"藥學系", "藥理學"}}},
    };
    for (const Case &c : cases) {
        // All cases run on the same server. They fill different tables, so no import updates rows
        // of an earlier one.
        const CommandRun run = import(c.kind, c.bytes, c.options);
        ASSERT_EQ(run.exitCode, 0) << c.kind << ": " << run.output.toStdString();
        // The count covers data rows alone. The enrolment file has a header, two rows and an empty
        // line between them, and must report 2 inserted.
        EXPECT_TRUE(run.output.contains(QStringLiteral("%1 inserted, 0 updated").arg(c.expected.size())))
            << run.output.toStdString();
        EXPECT_EQ(rows(c.table, c.columns, c.orderBy), c.expected) << c.kind;
    }

    // The login finds an imported user by the initial password as it was given, kept as its hash.
    WireTestClient workstation(server->port(), WireTestClient::Workstation);
    // The users case above does not read UserPwd back, so the password is checked by logging in
    // with it.
    const auto login =
        workstation.open(QStringLiteral("ExamUserProvider"),
                         QStringLiteral("Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2"),
                         {{"Q1", "4200001"}, {"Q2", "A12345"}});
    ASSERT_TRUE(login.ok());
    EXPECT_EQ(login.reply.rows.size(), 1);
}

TEST_P(ServerImportTest, RowsMatchedByKeyAreUpdatedAndTheOthersInserted)
{
    // The steps run in order on one database. The second users file reports one update because the
    // first one stored 4200001, and the last subjects step relies on id 1 from the first subjects
    // import.
    const struct
    {
        const char *kind;
        const char *csv;
        // A row found by its key counts as updated even when nothing in it differs: the second
        // enrolment file repeats 4200001 unchanged and adds 4200002, which gives 1 inserted, 1
        // updated.
        const char *counts;
    } steps[] = {
        {"users", "userid,username,usertype,email\n4200001,王小明,1,old@example.edu\n4200002,李美華,1,\n",
         "2 inserted, 0 updated"},
        // Columns the file leaves out keep their values.
        {"users", "userid,username,usertype\n4200001,王曉明,1\n4200003,陳志豪,1\n", "1 inserted, 1 updated"},
        {"courses", "syear,sem,seqno,chineseco,userid\n113,1,A1,解剖學,2200001\n113,1,A2,生理學,2200001\n",
         "2 inserted, 0 updated"},
        {"courses",
         "syear,sem,seqno,chineseco,userid\n113,1,A1,大體解剖學,2200002\n113,2,A1,解剖學,2200001\n",
         "1 inserted, 1 updated"},
        {"enrolment", "syear,sem,seqno,userid\n113,1,A1,4200001\n", "1 inserted, 0 updated"},
        {"enrolment", "syear,sem,seqno,userid\n113,1,A1,4200001\n113,1,A1,4200002\n",
         "1 inserted, 1 updated"},
        {"subjects", "Dept,ExamCourse\n醫學系,醫學(一)\n", "1 inserted, 0 updated"},
        {"subjects", "Dept,ExamCourse\n醫學系,醫學(一)\n醫學系,醫學(二)\n", "1 inserted, 1 updated"},
        // With the id column, the id finds the row.
        {"subjects", "id,Dept,ExamCourse\n1,醫學系,醫學(三)\n", "0 inserted, 1 updated"},
    };
    for (const auto &step : steps) {
        const CommandRun run = import(step.kind, utf8(step.csv));
        // Later steps need the rows of this one, so the test ends at the first import that fails.
        ASSERT_EQ(run.exitCode, 0) << step.csv << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QLatin1String(step.counts))) << step.csv << run.output.toStdString();
    }
    // 4200001 has the name from the second file but the address from the first, as the second file
    // has no email column.
    EXPECT_EQ(rows("ExamUser", "userid, username, email", "userid"),
              (QVector<QStringList>{{"4200001", "王曉明", "old@example.edu"},
                                    {"4200002", "李美華", ""},
                                    {"4200003", "陳志豪", ""}}));
    // The semester belongs to a course's key: A1 of semester 1 was updated with a new name and
    // teacher, while A1 of semester 2 became a row of its own.
    EXPECT_EQ(rows("ExamCourse", "syear, sem, seqno, chineseco, userid", "sem, seqno"),
              (QVector<QStringList>{{"113", "1", "A1", "大體解剖學", "2200002"},
                                    {"113", "1", "A2", "生理學", "2200001"},
                                    {"113", "2", "A1", "解剖學", "2200001"}}));
    EXPECT_EQ(rows("ExamCourseUser", "userid", "userid").size(), 2);
    // Row 1 was renamed through its id. Without an id column, subject and department together find
    // the row, so 醫學(二) was inserted as row 2 instead of replacing 醫學(一).
    EXPECT_EQ(rows("NaCourse", "id, ExamCourse", "id"),
              (QVector<QStringList>{{"1", "醫學(三)"}, {"2", "醫學(二)"}}));

    // Ids a file gives are taken, and the ones the server assigns afterwards do not collide with them.
    const CommandRun departments = import("departments", utf8("id,dept\n1,醫學系\n2,牙醫學系\n"));
    ASSERT_EQ(departments.exitCode, 0) << departments.output.toStdString();
    auto assigned = client->apply(QStringLiteral("ExamDeptProvider"),
                                  {WireTestClient::insert(row({{"dept", "藥學系"}}))});
    ASSERT_TRUE(assigned.ok() && assigned.reply.committed)
        << (assigned.reply.errors.isEmpty() ? assigned.error.message : assigned.reply.errors[0].message)
               .toStdString();
    // The next free id after 1 and 2. A counter that had not taken notice of the imported ids
    // would start at 1 and collide.
    EXPECT_EQ(assigned.reply.inserted.value(0).rowId, 3);

    // A key that the clients' own writes left twice in the table is not guessed at.
    auto twice =
        client->apply(QStringLiteral("ExamCourseUserProvider"),
                      {WireTestClient::insert(
                           row({{"syear", "113"}, {"sem", "1"}, {"seqno", "A2"}, {"userid", "4200009"}})),
                       WireTestClient::insert(
                           row({{"syear", "113"}, {"sem", "1"}, {"seqno", "A2"}, {"userid", "4200009"}}))});
    ASSERT_TRUE(twice.ok() && twice.reply.committed);
    const CommandRun ambiguous = import("enrolment", utf8("syear,sem,seqno,userid\n113,1,A2,4200009\n"));
    EXPECT_NE(ambiguous.exitCode, 0);
    EXPECT_TRUE(ambiguous.output.contains(QLatin1String("line 2: 2 stored rows")))
        << ambiguous.output.toStdString();
}

TEST_P(ServerImportTest, BadInputIsReportedWithItsLineAndNothingIsImported)
{
    const struct
    {
        const char *what;
        const char *kind;
        const char *table;
        QByteArray bytes;
        int line;
        const char *message;
    } cases[] = {
        {"unknown column", "users", "ExamUser", utf8("userid,username,nickname\n4200001,王,小王\n"), 1,
         "unknown column \"nickname\""},
        {"column named twice", "users", "ExamUser", utf8("userid,UserID\n4200001,4200001\n"), 1,
         "named twice"},
        {"missing key column", "courses", "ExamCourse", utf8("syear,sem,chineseco\n113,1,解剖學\n"), 1,
         "key column seqno is missing"},
        {"missing key value", "users", "ExamUser", utf8("userid,username,usertype\n4200001,王,1\n ,李,1\n"),
         3, "key column userid is empty"},
        {"duplicate key", "enrolment", "ExamCourseUser",
         utf8("syear,sem,seqno,userid\n113,1,A,4200001\n113,1,B,4200001\n113,1,A,4200001\n"), 4,
         "already given on line 2"},
        {"role out of range", "users", "ExamUser",
         utf8("userid,username,usertype\n4200001,王,1\n4200002,李,6\n"), 3, "must be 1 to 5"},
        {"empty role", "users", "ExamUser", utf8("userid,username,usertype\n4200001,王,1\n4200002,李,\n"), 3,
         "must be 1 to 5"},
        {"new user without role", "users", "ExamUser", utf8("userid,username\n4200001,王\n"), 2,
         "role column usertype"},
        {"value over its width", "users", "ExamUser", utf8("userid,usertype\n4200001,1\n42000010000,1\n"), 3,
         "more than its width of 10"},
        {"quoted field not closed", "departments", "ExamDept", utf8("dept\n醫學系\n\"牙醫學系\n藥學系\n"), 3,
         "not closed"},
        {"quote inside a field", "departments", "ExamDept", utf8("dept\n醫學系\n牙\"醫\n"), 3,
         "quote inside"},
        {"text after a closing quote", "departments", "ExamDept", utf8("dept\n醫學系\n\"牙醫\"學系\n"), 3,
         "after the closing quote"},
        {"too few fields", "subjects", "NaCourse", utf8("Dept,ExamCourse\n醫學系,醫學(一)\n藥學系\n"), 3,
         "1 fields where the header has 2"},
        {"not a number", "subjects", "NaCourse", utf8("id,Dept,ExamCourse\nx1,醫學系,醫學(一)\n"), 2,
         "not a whole number"},
        {"not UTF-8", "departments", "ExamDept", utf8("dept\n醫學系\n\xff\xfe\n"), 3, "not valid UTF-8"},
        {"not the code page", "departments", "ExamDept", utf8("dept\nNursing\n\xff\xff\n"), 3,
         "not valid CP950"},
        {"empty file", "departments", "ExamDept", QByteArray(), 1, "no header row"},
    };
    // Nothing is cleared between cases. A case that stored a row would also fail later cases that
    // look at the same table.
    for (const auto &c : cases) {
        // Wrapping the label in QByteArray compares text, where comparing two char pointers would
        // compare addresses. The label decides the options, so renaming that case also changes how
        // its file is read.
        const QStringList options = QByteArray(c.what) == "not the code page"
                                        ? QStringList{QStringLiteral("--encoding"), QStringLiteral("ansi")}
                                        : QStringList{};
        const CommandRun run = import(c.kind, c.bytes, options);
        EXPECT_NE(run.exitCode, 0) << c.what;
        // Line and message are both required, so the right error reported at the wrong place fails
        // as well.
        EXPECT_TRUE(run.output.contains(QStringLiteral("line %1: ").arg(c.line)) &&
                    run.output.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QLatin1String("nothing of"))) << c.what;
        // The table is read back as well, since the message alone does not prove that nothing was
        // stored.
        const auto stored = client->open(QString::fromLatin1(c.table) + QStringLiteral("Provider"),
                                         QStringLiteral("Select * from %1").arg(QLatin1String(c.table)));
        ASSERT_TRUE(stored.ok());
        EXPECT_TRUE(stored.reply.rows.isEmpty()) << c.what;
    }
}

XUMEXAM_ON_BOTH_BACKENDS(ServerImportTest);

} // namespace
