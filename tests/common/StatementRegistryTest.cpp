#include "StatementRegistry.h"
#include "Catalogue.h"
#include "SourceLiterals.h"
#include "TableDef.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

using namespace xumexam;
using namespace xumexam::StatementRegistry;

namespace {

// Whether a text is a statement: its normalised form begins as one.
bool looksLikeStatement(const QString &text)
{
    static const QRegularExpression statement(
        QStringLiteral(R"re(^(select\b.*\bfrom\b|insert into\b|update \w+ set\b|delete from\b))re"));
    return statement.match(normalised(text)).hasMatch();
}

// A text put together at run time: a statement with arg() placeholders outside its quotes.
bool isTemplate(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral(R"re(^(?:[^']|'[^']*')*%[0-9])re"));
    return looksLikeStatement(text) && placeholder.match(text).hasMatch();
}

// Every statement written out whole in source; texts put together with arg() are NamingGuard's.
QStringList statementLiterals(const QString &source)
{
    QStringList out;
    for (const SourceLiteral &literal : sourceLiterals(source))
        if (looksLikeStatement(literal.text) && !isTemplate(literal.text))
            out << literal.text;
    return out;
}

// The registered statements' texts as the server compares them.
const QSet<QString> &registeredTexts()
{
    static const QSet<QString> texts = [] {
        QSet<QString> out;
        for (const Statement &s : all())
            if (s.kind != Kind::Call)
                out << normalised(QString::fromLatin1(s.text));
        return out;
    }();
    return texts;
}

// Whether a statement is registered: a statement ending in a blank is the head of statements
// completed at run time (a paper version's order), and must begin one.
bool isRegistered(const QString &statement)
{
    const QString mine = normalised(statement);
    const QSet<QString> &known = registeredTexts();
    if (!statement.endsWith(QLatin1Char(' ')))
        return known.contains(mine);
    return std::any_of(known.cbegin(), known.cend(), [&](const QString &k) { return k.startsWith(mine); });
}

// The literals that no registered statement is.
QStringList unregistered(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        if (!isRegistered(text))
            out << text;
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
        out.insert(m.captured(1), sourceLiterals(m.captured(2)).value(0).text);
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

// The declarations of each header of common/statements.
QVector<QMap<QString, QString>> headerDeclarations()
{
    QVector<QMap<QString, QString>> out;
    QDirIterator headers(QStringLiteral(XUMEXAM_SOURCE_DIR "/common/statements"), {QStringLiteral("*.h")},
                         QDir::Files);
    while (headers.hasNext()) {
        QFile file(headers.next());
        if (!file.open(QIODevice::ReadOnly))
            ADD_FAILURE() << file.fileName().toStdString();
        out << declaredNames(QString::fromUtf8(file.readAll()));
    }
    return out;
}

QMap<QString, QString> namedStatements()
{
    QMap<QString, QString> names;
    for (const QMap<QString, QString> &declared : headerDeclarations())
        names.insert(declared);
    return names;
}

// The sources of the client and its tools, by their path in the tree.
QMap<QString, QString> clientSources()
{
    QMap<QString, QString> out;
    const QDir tree(QStringLiteral(XUMEXAM_SOURCE_DIR));
    for (const char *folder : {"client", "tools"}) {
        QDirIterator files(tree.filePath(QLatin1String(folder)),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                ADD_FAILURE() << file.fileName().toStdString();
            out.insert(tree.relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()));
        }
    }
    return out;
}

// A literal that writes out what the registry holds, with what the source should write instead.
struct Restatement
{
    int line;
    QString text;
    QString instead;
};

// Finds the literals that restate a registered statement, in any case or spacing, instead of using
// its name: the names' texts, the heads completed at run time and the composed statements alike.
// A text put together with arg() may stand only for statements no name holds (the draws' counts).
class NamingGuard
{
public:
    explicit NamingGuard(const QMap<QString, QString> &names)
    {
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (it.value().endsWith(QLatin1Char(' ')))
                m_heads.append({normalised(it.value()), it.key()});
            else
                m_names.insert(normalised(it.value()), it.key());
        }
    }

    QVector<Restatement> restated(const QString &source) const
    {
        QVector<Restatement> out;
        for (const SourceLiteral &literal : sourceLiterals(source)) {
            const QString instead =
                isTemplate(literal.text) ? templateFault(literal.text) : nameOf(literal.text);
            if (!instead.isEmpty())
                out.append({literal.line, literal.text, instead});
        }
        return out;
    }

private:
    // The name to write for a literal that is a registered text or the head of one; empty for any other.
    QString nameOf(const QString &text) const
    {
        const QString mine = normalised(text);
        const bool head = looksLikeStatement(text) && text.endsWith(QLatin1Char(' '));
        const bool registered = head ? isRegistered(text) : registeredTexts().contains(mine);
        if (!registered)
            return {};
        for (const auto &[known, name] : m_heads)
            if (head && known == mine)
                return QStringLiteral("statements::") + name;
        return nameFor(mine);
    }

    QString nameFor(const QString &registered) const
    {
        if (m_names.contains(registered))
            return QStringLiteral("statements::") + m_names.value(registered);
        for (const auto &[head, name] : m_heads)
            if (registered.startsWith(head))
                return QStringLiteral("statements::%1 and its clause").arg(name);
        return QStringLiteral("the function that composes it");
    }

    QString templateFault(const QString &text) const
    {
        static const QRegularExpression placeholder(QStringLiteral(R"re(\\%[0-9])re"));
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(normalised(text)).replace(placeholder, QStringLiteral(".+"))));
        bool composes = false;
        for (const QString &known : registeredTexts()) {
            if (!pattern.match(known).hasMatch())
                continue;
            const QString name = nameFor(known);
            if (name.startsWith(QLatin1String("statements::")))
                return name;
            composes = true;
        }
        return composes ? QString() : QStringLiteral("composes no registered statement");
    }

    QHash<QString, QString> m_names;
    QVector<QPair<QString, QString>> m_heads;
};

TEST(StatementRegistryTest, TextsCompareWithoutWhiteSpaceCaseOrRowCount)
{
    // White space, keyword case and the number after Top are ignored, so Top 80 equals Top 5. The
    // case inside quotes, parameter names and table names still tell statements apart.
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
        // The same text may be registered again for another kind or provider; only the three
        // together must be unique.
        const QString key = kindName(s.kind) + QLatin1Char('|') + QString::fromLatin1(s.provider).toLower() +
                            QLatin1Char('|') + normalised(QString::fromLatin1(s.text));
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys << key;
        // An entry without callers would be one that nobody may use.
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
    // Four cases in one source: a registered statement, a head ending in a blank, a statement
    // split over two literals that is not registered, and a template with percent signs. Only the
    // third may come back, already joined.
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
    const QMap<QString, QString> sources = clientSources();
    ASSERT_FALSE(sources.isEmpty());
    QStringList texts;
    for (const QString &source : sources)
        texts << statementLiterals(source);
    EXPECT_EQ(unregistered(texts).join(QLatin1Char('\n')).toStdString(), "");
}

TEST(StatementRegistryTest, TheGuardFindsARegisteredTextWrittenOut)
{
    const QString source = QStringLiteral(R"src(
        open(QStringLiteral("select *  FROM ExamDept where id<>:Q1"));
        open(QStringLiteral("Select * from ExamDept "
                            "where id <> :Q1"));
        // open("Select * from ExamDept where id <> :Q1") in a comment is no literal
        QLatin1Char('"') + QStringLiteral("Select top 9 * from examtrack");
        open(R"(SELECT * FROM EXAMITEM WHERE EXAMID = :Q1 )" + clause);
        open("select * from Examitem where (examid = :Q1) order by OrderbyB");
        open("Select * from EXAMDEPT where id <> :Q2");
        open(QStringLiteral("Select Top %1 * from NaExam where (Course =:Q1) order by Newid()").arg(80));
        open(QStringLiteral("Select top %1 * from examtrack").arg(0));
        open(QStringLiteral("Select * from ExamDept where id <> %1").arg(id));
        open(QStringLiteral("Select top %1 * from ExamDept").arg(5));
        QStringLiteral("ExamDept");)src");
    QStringList found;
    for (const Restatement &r : NamingGuard(namedStatements()).restated(source))
        found << QString::number(r.line) + QLatin1Char(' ') + r.instead;
    EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(),
              "2 statements::ExamDeptOtherThan\n"
              "3 statements::ExamDeptOtherThan\n"
              "6 statements::ExamTrackNewRow\n"
              "7 statements::ExamitemOfExamThenVersionOrderForStaff\n"
              "8 statements::ExamitemOfExamThenVersionOrder and its clause\n"
              "11 statements::ExamTrackNewRow\n"
              "12 statements::ExamDeptOtherThan\n"
              "13 composes no registered statement");
}

// Every statement the client and its tools issue is written once, as its name: a text restated in
// a use case or a form would drift from the registry's line unnoticed until the server refuses it.
TEST(StatementRegistryTest, TheClientWritesEveryStatementByItsName)
{
    const NamingGuard guard(namedStatements());
    const QMap<QString, QString> sources = clientSources();
    QStringList found;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        for (const Restatement &r : guard.restated(it.value()))
            found << QStringLiteral("%1:%2: \"%3\": %4").arg(it.key()).arg(r.line).arg(r.text, r.instead);
    EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(), "");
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
    for (const QMap<QString, QString> &declared : headerDeclarations()) {
        for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
            EXPECT_FALSE(names.contains(it.key())) << it.key().toStdString() << " declared twice";
            names.insert(it.key(), it.value());
        }
    }
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(unregisteredNames(names).join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
