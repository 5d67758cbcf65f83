#include "StatementRegistry.h"
#include "Catalogue.h"
#include "TableDef.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

using namespace xumexam;
using namespace xumexam::StatementRegistry;

namespace {

// Adjacent string literals joined as the compiler joins them.
QString joinedLiterals(const QString &literals)
{
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QString joined;
    for (auto p = piece.globalMatch(literals); p.hasNext();)
        joined += p.next().captured(1);
    return joined.replace(QStringLiteral("\\\""), QStringLiteral("\""));
}

// Every statement written out in source: adjacent string literals joined as the compiler joins
// them, those that begin as a statement kept. Texts put together with arg() are left to the
// server's refusal, which every client suite meets.
QStringList statementLiterals(const QString &source)
{
    static const QRegularExpression literals(
        QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)"(?:\s*"((?:[^"\\\n]|\\.)*)")*)re"));
    static const QRegularExpression statement(
        QStringLiteral(
            R"re(^\s*(select\s.*\sfrom\s|insert\s+into\s|update\s+\w+\s+set\s|delete\s+from\s))re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = literals.globalMatch(source); it.hasNext();) {
        const QString joined = joinedLiterals(it.next().captured(0));
        if (statement.match(joined).hasMatch() && !joined.contains(QLatin1Char('%')))
            out << joined;
    }
    return out;
}

// The literals that no registered statement is: a literal ending in a blank is the head of
// statements completed at run time (a paper version's order), and must begin one.
QStringList unregistered(const QStringList &texts)
{
    QSet<QString> known;
    for (const Statement &s : all())
        known << normalised(QString::fromLatin1(s.text));
    QStringList out;
    for (const QString &text : texts) {
        const QString mine = normalised(text);
        const bool head = text.endsWith(QLatin1Char(' '));
        const bool found = head ? std::any_of(known.cbegin(), known.cend(),
                                              [&](const QString &k) { return k.startsWith(mine); })
                                : known.contains(mine);
        if (!found)
            out << text;
    }
    return out;
}

// The names a statement header declares, each with its text joined as the compiler joins it.
QMap<QString, QString> declaredNames(const QString &header)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"re(inline\s+constexpr\s+char\s+(\w+)\[\]\s*=\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+);)re"));
    QMap<QString, QString> out;
    for (auto it = declaration.globalMatch(header); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.insert(m.captured(1), joinedLiterals(m.captured(2)));
    }
    return out;
}

// The names whose text is neither a registered statement (or the head of some) nor a registered method.
QStringList unregisteredNames(const QMap<QString, QString> &names)
{
    QStringList out;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const bool method = it.value().startsWith(QLatin1String("TServerMethods1."));
        if (method ? !find(Kind::Call, {}, it.value()) : !unregistered({it.value()}).isEmpty())
            out << it.key();
    }
    return out;
}

TEST(StatementRegistryTest, TextsCompareWithoutWhiteSpaceCaseOrRowCount)
{
    const struct
    {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"Select * from ExamUser Where Userid = :Q1", "select *  from examuser\nwhere userid=:q1", true},
        {"Select * from x where (a>:Q4)", "SELECT * FROM X WHERE ( a > :Q4 )", true},
        {"Select Top 80 * from NaExam", "select top 5 * from naexam", true},
        {"Select * from x where a = 'Ab'", "select * from x where a = 'ab'", false},
        {"Select * from ExamUser where Userid = :Q1", "Select * from ExamUser where Userid = :Q2", false},
        {"Select * from ExamUser", "Select * from ExamUsers", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalised(QString::fromLatin1(c.a)) == normalised(QString::fromLatin1(c.b)), c.same)
            << c.a << " / " << c.b;
}

TEST(StatementRegistryTest, EachStatementIsRegisteredOnce)
{
    QSet<QString> keys;
    for (const Statement &s : all()) {
        const QString key = kindName(s.kind) + QLatin1Char('|') + QString::fromLatin1(s.provider).toLower() +
                            QLatin1Char('|') + normalised(QString::fromLatin1(s.text));
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys << key;
        EXPECT_NE(s.callers, 0u) << s.text;
    }
}

// A typo in a rule would leave its rows unchecked or every change unfound.
TEST(StatementRegistryTest, TheColumnsOfTheRulesAreFieldsOfTheirTables)
{
    for (const Statement &s : all()) {
        const TableDef *table = Catalogue::tableForProvider(QString::fromLatin1(s.provider));
        for (const char *column : {s.exam, s.kind == Kind::Apply ? s.ownUser : nullptr}) {
            if (!column || (column[0] == 'Q' && QByteArray(column + 1).toInt() > 0))
                continue;
            ASSERT_NE(table, nullptr) << s.text;
            EXPECT_NE(table->field(QString::fromLatin1(column)), nullptr) << column << " of " << s.text;
        }
    }
}

// The tables of an exam's paper, answers and scores: a statement a student or teacher may issue on
// one of them names what binds it, the caller's own rows or the exams the caller may work on.
TEST(StatementRegistryTest, EveryStatementOnAnExamsRowsStatesWhatBindsIt)
{
    const QSet<QString> examTables = {"examitem",      "examimage", "examfill",         "examfillitem",
                                      "examans",       "xumexamid", "examcheck",        "examfillanswer",
                                      "examansscore",  "examscore", "examclick",        "examlog",
                                      "examorderseq",  "tempexam",  "exambackupchoice", "exambackupfill",
                                      "exambackupans", "examdelay", "examordersequence"};
    QStringList unbound;
    for (const Statement &s : all()) {
        const TableDef *table = Catalogue::tableForProvider(QString::fromLatin1(s.provider));
        const bool reachable = s.callers & (Student | Teacher | Bank);
        if (!table || !reachable || !examTables.contains(table->name.toLower()))
            continue;
        const bool studentsBound =
            !(s.callers & Student) || s.ownUser || (s.exam && (s.examBound & Student)) || s.freely;
        const bool teachersBound = !(s.callers & (Teacher | Bank)) ||
                                   (s.exam && (s.examBound & (Teacher | Bank))) ||
                                   (s.ownUser && !(s.unbound & (Teacher | Bank))) || s.freely;
        if (!studentsBound || !teachersBound)
            unbound << kindName(s.kind) + QLatin1Char(' ') + QString::fromLatin1(s.provider) +
                           QLatin1Char(' ') + QString::fromLatin1(s.text);
    }
    EXPECT_TRUE(unbound.isEmpty()) << unbound.join(QLatin1Char('\n')).toStdString();
}

TEST(StatementRegistryTest, TheWalkFindsAStatementNobodyRegistered)
{
    const QString source = QStringLiteral(
        R"src(open(QStringLiteral("Select * from ExamDept where id <> :Q1"));
           open(QStringLiteral("Select * from Examitem where (examid = :Q1) "));
           open(QStringLiteral("Select userpwd from ExamUser " "where userid = :Q1"));
           QStringLiteral("Select * from %1 where (%2 = :Q1)");)src");
    EXPECT_EQ(unregistered(statementLiterals(source)).join(QLatin1Char('\n')).toStdString(),
              "Select userpwd from ExamUser where userid = :Q1");
}

TEST(StatementRegistryTest, EveryStatementOfTheClientIsRegistered)
{
    QStringList texts;
    QDirIterator files(QStringLiteral(XUMEXAM_SOURCE_DIR "/client"), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        texts << statementLiterals(QString::fromUtf8(file.readAll()));
        ++read;
    }
    ASSERT_GT(read, 0);
    EXPECT_EQ(unregistered(texts).join(QLatin1Char('\n')).toStdString(), "");
}

// The names are what the client issues; one the registry lost would be refused on exam day.
TEST(StatementRegistryTest, TheNamesOfAHeaderAreCheckedAgainstTheRegistry)
{
    const QMap<QString, QString> names = declaredNames(QStringLiteral(
        R"src(inline constexpr char Departments[] = "Select * from ExamDept where id <> :Q1";
           inline constexpr char Paper[] = "Select * from Examitem where (examid = :Q1) ";
           inline constexpr char Clock[] = "TServerMethods1.GetServerTime";
           inline constexpr char Passwords[] =
               "Select userpwd from ExamUser "
               "where userid = :Q1";
           inline constexpr char Nothing[] = "TServerMethods1.ReadPasswords";)src"));
    EXPECT_EQ(names.value(QStringLiteral("Passwords")).toStdString(),
              "Select userpwd from ExamUser where userid = :Q1");
    EXPECT_EQ(unregisteredNames(names).join(QLatin1Char(' ')).toStdString(), "Nothing Passwords");
}

TEST(StatementRegistryTest, EveryNamedStatementIsRegistered)
{
    QMap<QString, QString> names;
    QDirIterator headers(QStringLiteral(XUMEXAM_SOURCE_DIR "/common/statements"), {QStringLiteral("*.h")},
                         QDir::Files);
    while (headers.hasNext()) {
        QFile file(headers.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QMap<QString, QString> declared = declaredNames(QString::fromUtf8(file.readAll()));
        for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
            EXPECT_FALSE(names.contains(it.key())) << it.key().toStdString() << " declared twice";
            names.insert(it.key(), it.value());
        }
    }
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(unregisteredNames(names).join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
