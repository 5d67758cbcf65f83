// Writes the committed seed inputs and dictionaries of the fuzz targets from real requests:
//   xumexam-fuzz-seeds FUZZ_FOLDER
// Writes over its own files in FUZZ_FOLDER/corpus/<target>/ and FUZZ_FOLDER/dict/ and leaves the
// rest, such as regression inputs, alone.
#include "Catalogue.h"
#include "TranslatorInput.h"
#include "WireMessages.h"
#include "WireValue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdio>
#include <initializer_list>
#include <utility>

using namespace xumexam;

namespace {

using Entries = std::initializer_list<std::pair<const char *, QVariant>>;

// The map's keys are case-sensitive, so "Score" and "score" stay two entries, which the twin seeds
// rely on, while the same spelling given twice would keep the last value. Plain char texts among
// the values become QStrings read as UTF-8, which the Chinese names need.
QVariantMap row(Entries entries)
{
    QVariantMap out;
    for (const auto &entry : entries)
        out.insert(QString::fromLatin1(entry.first), entry.second);
    return out;
}

// An insert has no earlier row, so the old values stay empty and the row id is -1, as in the
// changes that name no row by its id.
Change insert(const QVariantMap &values)
{
    return {ChangeKind::Insert, -1, {}, values};
}

// The old values say which row is meant and the new ones hold just the fields to change. Tables
// without a key need rowId as well, because their rows can be alike in each field.
Change modify(const QVariantMap &old, const QVariantMap &values, qint64 rowId = -1)
{
    return {ChangeKind::Modify, rowId, old, values};
}

// The reverse of insert: old values only, and the new ones left empty.
Change remove(const QVariantMap &old, qint64 rowId = -1)
{
    return {ChangeKind::Delete, rowId, old, {}};
}

// Bytes with NULs in them, as pictures have.
template <size_t N> QByteArray binary(const char (&bytes)[N])
{
    // N counts the literal's closing NUL, hence N - 1. The length must be passed: without it
    // QByteArray would stop at the first NUL and keep only 3 bytes of "BM\x3e\0...".
    return QByteArray(bytes, N - 1);
}

// Takes texts with or without milliseconds. One without a zone is read as local time, and one that
// does not parse gives an invalid date-time, not an error.
QDateTime at(const char *isoText)
{
    return QDateTime::fromString(QString::fromLatin1(isoText), Qt::ISODateWithMs);
}

// Unlike row, this keeps the order and the spelling of the names as given, so a seed can send "Q1"
// and ":Q2" side by side.
QVector<Param> params(Entries entries)
{
    QVector<Param> out;
    for (const auto &entry : entries)
        out << Param{QString::fromLatin1(entry.first), entry.second};
    return out;
}

// maxErrors goes into the request unchanged; the seeds use 0, 1 and -1 so that different limits
// reach the resolver.
ApplyRequest packet(const char *provider, int maxErrors, QVector<Change> changes)
{
    return {QString::fromLatin1(provider), QString(), maxErrors, std::move(changes)};
}

// The statement is read as UTF-8 because it may hold Chinese text; the provider's name is plain
// Latin-1.
CommandRequest command(const char *provider, const char *statement, QVector<Param> values)
{
    return {QString::fromLatin1(provider), QString::fromUtf8(statement), std::move(values)};
}

// Adds the class prefix that the server's method names carry: "GetServerTime" becomes
// "TServerMethods1.GetServerTime".
CallRequest call(const char *method, QCborArray args)
{
    return {QStringLiteral("TServerMethods1.") + QLatin1String(method), std::move(args)};
}

// Packets a client sends: every kind of change, keyless tables by row id, explicit auto-increment
// values, every value type, and rows the server refuses.
QVector<std::pair<const char *, ApplyRequest>> applyRequests()
{
    // Inserted twice below, so the old values cannot tell the two rows apart. The modify therefore
    // names row 1 and the delete row 2, ids that fit a table which starts empty with a fresh
    // counter, as the change resolver's fuzz target leaves it after each input.
    const QVariantMap logEntry =
        row({{"Examid", 9}, {"Userid", 5123}, {"logkey", 123456}, {"logdate", at("2024-03-01T10:00:00")}});
    // The order inside a packet matters. The target starts from empty tables, so a modify or
    // delete can only find a row that an earlier insert of the same packet made: t01 is inserted
    // before its email is changed, and exam 900000 before it is opened.
    return {
        {"apply-users", packet("ExamUserProvider", 0,
                               {insert(row({{"userid", "t01"}, {"username", "王老師"}, {"usertype", "2"}})),
                                insert(row({{"userid", "s01"}, {"username", "李同學"}, {"usertype", "1"}})),
                                modify(row({{"userid", "t01"}}), row({{"email", "t01@example.edu"}})),
                                remove(row({{"userid", "s01"}}))})},
        {"apply-users-refused", packet("ExamUserProvider", 0,
                                       {insert(row({{"userid", "s03"}, {"usertype", "12"}})),
                                        insert(row({{"userid", "s04"}, {"nickname", "x"}})),
                                        modify(row({{"username", "x"}}), row({{"email", "y"}})),
                                        modify(row({{"userid", "ghost"}}), row({{"email", "x"}}))})},
        {"apply-users-tolerated",
         packet("ExamUserProvider", 1,
                {insert(row({{"userid", "s05"}})), insert(row({{"userid", "s06"}, {"usertype", "12"}}))})},
        {"apply-log-by-row-id",
         packet("DSPExamLog", 0,
                {insert(logEntry), insert(logEntry), modify(logEntry, row({{"logkey", 654321}}), 1),
                 remove(logEntry, 2)})},
        {"apply-exam-own-id", packet("XumexamidProvider", -1,
                                     {insert(row({{"examid", 900000},
                                                  {"examyear", 113},
                                                  {"coursename", "計算機概論"},
                                                  {"examtype", "期中考"},
                                                  {"examdate", at("2024-04-15T09:00:00.000")},
                                                  {"CorrectTR", 0.75},
                                                  {"isopen", QVariant()}})),
                                      insert(row({{"examid", QVariant()}, {"coursename", "資料結構"}})),
                                      modify(row({{"examid", 900000}}), row({{"isopen", 1}}))})},
        {"apply-picture", packet("ExamImageProvider", 0,
                                 {insert(row({{"examid", 7},
                                              {"imagecode", 1},
                                              {"image", binary("BM\x3e\0\0\0\0\0\0\0\x3e\0\0\0")},
                                              {"keyword", "影片編號"},
                                              {"CFAcategory", 2},
                                              {"CreateDate", at("2024-02-01T09:00:00")}})),
                                  remove(row({{"id", 1}}))})},
        {"apply-backup-choice",
         packet("DSPExamBackupChoice", 0,
                {insert(row({{"Examid", 9}, {"Userid", "05123"}, {"Id", 10}, {"Sequ", 1}, {"Ans", "A"}})),
                 modify(row({{"Examid", 9}}), row({{"Ans", "B"}, {"Examtime", at("2024-03-01T10:05:00")}}),
                        1)})},
        {"apply-dept-defaults",
         packet("ExamDeptProvider", 0,
                {insert({}), modify(row({{"id", 1}}), {}), remove(row({{"id", QVariant()}}))})},
        // One field in two letter cases, which the server refuses before any check reads either.
        {"apply-score-case-twins",
         packet("ExamScoreProvider", 0,
                {insert(row(
                    {{"Examid", 9}, {"Userid", "5123"}, {"Score", 0}, {"score", 100}, {"FScore", 50}}))})},
        {"apply-user-moved-by-twin",
         packet("ExamScoreProvider", 0,
                {modify(row({{"Examid", 9}, {"Userid", "5123"}, {"USERID", "5124"}}),
                        row({{"Userid", "5123"}, {"userid", "5124"}}), 1)})},
    };
}

// The values differ in kind on purpose: parameter names with and without the colon, a date as a
// date-time and as loosely written text, a whole number sent as the double 7.0, a boolean, a null,
// and bytes that end in a NUL.
QVector<std::pair<const char *, CommandRequest>> commandRequests()
{
    return {
        {"open-delay",
         command("ExamDelayProvider", "SELECT * FROM EXAMDELAY WHERE USERID = :Q1 AND EXAMID = :Q2",
                 params({{"Q1", "s001"}, {":Q2", 5}}))},
        {"open-exams-by-date",
         command("XumexamidProvider", "Select * from Xumexamid where (Examdate>:Q1) and (Examdate<:Q2)",
                 params({{"Q1", at("2024-01-15T10:00:00.000")}, {"Q2", "2024/6/30 23:59"}}))},
        {"execute-picture",
         command(
             "ExamImageProvider",
             "insert into ExamImage (examid, image, CFAcategory, keyword) values (:Q1, :Q2, :Q3, :Q4)",
             params({{"Q1", 7.0}, {"Q2", binary("\x89PNG\r\n\x1a\n\0")}, {"Q3", true}, {"Q4", QVariant()}}))},
    };
}

// Replies the client reads item by item: fixed text without its padding, repeated texts, every
// value type, and the server row ids of a keyless table.
QVector<std::pair<const char *, OpenReply>> openReplies()
{
    // The name must be one the catalogue has, since the result is dereferenced at once.
    const TableDef &check = *Catalogue::table("ExamCheck");
    // The fields come from the catalogue but the values below are given by position. A field added
    // to ExamCheck or moved there needs the same change in the rows.
    OpenReply answers{check.fields, {}, {}};
    // Makes candidates 7000001 to 7000003. The last one's first answer text is empty, and the
    // texts "A" and "O" come back from row to row, so that repeated texts are covered.
    for (int i = 0; i < 3; ++i)
        answers.rows << QVector<QVariant>{i + 1,
                                          114,
                                          1,
                                          830001,
                                          7000001 + i,
                                          QStringLiteral("考生%1").arg(i + 1),
                                          41,
                                          i == 2 ? QString() : QStringLiteral("A"),
                                          QStringLiteral("A"),
                                          1.0,
                                          QStringLiteral("O"),
                                          QDateTime(QDate(2026, 12, 21), QTime(9, 0))};
    // ExamClick stands for the keyless tables, whose replies carry row ids next to the rows.
    const TableDef &click = *Catalogue::table("ExamClick");
    // The ids 5 and 6 belong to the two rows in order, so this list must stay as long as the loop
    // below runs.
    OpenReply views{click.fields, {}, {5, 6}};
    for (int i = 0; i < 2; ++i)
        views.rows << QVector<QVariant>{830001,
                                        41,
                                        QStringLiteral("7000001"),
                                        QVariant(),
                                        180000 + i,
                                        QStringLiteral("B"),
                                        QStringLiteral("A"),
                                        QDateTime(QDate(2026, 12, 21), QTime(9, 5))};
    // This field list is made up here and not taken from the catalogue. The blob needs its
    // explicit length of 4 because it holds a NUL, and -2.5 adds a negative fraction.
    const OpenReply picture{
        {{QStringLiteral("Image"), FieldType::Blob, 0}, {QStringLiteral("n"), FieldType::Float, 0}},
        {{QByteArray("BM\0\1", 4), -2.5}},
        {}};
    return {{"reply-answers", answers}, {"reply-views", views}, {"reply-picture", picture}};
}

QVector<std::pair<const char *, CallRequest>> callRequests()
{
    // The picture's row travels as a change list inside the call's argument, so this seed leads
    // the decoder into a change nested in a call.
    const Change picture = insert(row({{"examid", 7}, {"image", QByteArray("GIF89a")}}));
    // The key has blanks around it, and getexamimageid is in lower case here but spelled
    // GetExamimageid in the wire dictionary, so both spellings reach the fuzzer.
    return {
        {"call-server-time", call("GetServerTime", {QString()})},
        {"call-exam-key", call("CheckExamComKey", {QStringLiteral(" 123456 ")})},
        {"call-picture", call("getexamimageid", {7})},
        {"call-save-picture", call("SaveExamPicture", {wire::changesToCbor({picture})})},
    };
}

// The seed stores a table as its position in Catalogue::tables(), not by name. When a table is
// added in front of others or the order changes, old statement seeds stand for other tables, and
// the seeds have to be written again.
int tableIndex(const char *name)
{
    const QVector<TableDef> &tables = Catalogue::tables();
    for (int i = 0; i < tables.size(); ++i) {
        // Letter case is ignored because the seeds spell tables as the statements do, such as
        // XumExamid next to Xumexamid.
        if (tables[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    }
    // A misspelled table ends the program, since there is no index to return that would not pick a
    // wrong table. Files written before this point stay.
    std::fprintf(stderr, "no table %s in the catalogue\n", name);
    std::exit(1);
}

// values holds one entry for each parameter name, not for each use: query-subquery uses :Q1 twice
// and still passes only 7 and 2.0. The default serves statements without parameters.
fuzz::TranslatorInput statement(Backend backend, bool isCommand, const char *table, const char *text,
                                QVector<QVariant> values = {})
{
    return {backend, isCommand, tableIndex(table), QString::fromUtf8(text), std::move(values)};
}

// Statements the client sends, for each backend, with values of every kind; two it must refuse.
QVector<std::pair<const char *, fuzz::TranslatorInput>> statements()
{
    const Backend S = Backend::Sqlite;
    const Backend P = Backend::Postgres;
    // Several entries sit close to a limit. The colon in 'Login: ...' and the doubled quote lie
    // inside a text and must not be taken for a parameter or its end. query-distinct-top ends in a
    // lone semicolon, while refused-two-statements has a second statement after it. query-count
    // passes its number as the text " 7 ".
    return {
        {"query-top-zero",
         statement(S, false, "examtrack", "Select top 0 * from examtrack where userid = :Q1",
                   {QStringLiteral("s001")})},
        {"query-like-random",
         statement(P, false, "NaExam",
                   "Select Top 150 * from NaExam where (Question Like :Q1) order by Newid()",
                   {QStringLiteral("%電腦%")})},
        {"query-not-like",
         statement(P, false, "Examitem",
                   "select * from Examitem where (question not like :Q1) and (Category like :Q2)",
                   {QStringLiteral("%a%"), QStringLiteral("b%")})},
        {"query-order-desc",
         statement(S, false, "ExamScore", "Select * from ExamScore Where Examid = :Q1 order by Score Desc",
                   {5})},
        {"query-backup-order",
         statement(S, false, "ExamBackupChoice",
                   "SELECT * FROM ExamBackupChoice WHERE EXAMID = :Q1 AND USERID = :Q2 ORDER BY BID ASC",
                   {5, QStringLiteral("05123")})},
        {"query-count", statement(S, false, "Examitem", "select count(*) from Examitem where examid = :Q1",
                                  {QStringLiteral(" 7 ")})},
        {"query-distinct-top", statement(S, false, "NaExam", "select distinct top 5 dept from NaExam;")},
        {"query-brackets",
         statement(S, false, "ExamUser", "select [userid], Username from [ExamUser] where status != '0'")},
        {"query-dates",
         statement(P, false, "XumExamid", "Select * from Xumexamid where (Examdate>:Q1) and (Examdate<:Q2)",
                   {at("2024-01-15T10:00:00.000"), QStringLiteral("2024/6/30 23:59")})},
        {"query-quoted-text",
         statement(S, false, "examtrack",
                   "select * from examtrack where Event = 'Login: 王''s 教室' and userid <> :Q1",
                   {QVariant()})},
        {"query-subquery",
         statement(P, false, "ExamImage",
                   "select Examimage.* from Examimage where ((Examimage.examid = :Q1) and "
                   "(Examimage.CFACategory = :Q2)) or (Examimage.id in (select isimage from Examitem where "
                   "examid = :Q1 and isimage > 0))",
                   {7, 2.0})},
        {"query-between-in",
         statement(S, false, "ExamScore",
                   "select * from ExamScore where score not between :Q1 and :Q2 and examid in (:Q3, 5) "
                   "and ExamScore.userid like :Q4",
                   {1, 2.5, QStringLiteral("9"), QStringLiteral("s%")})},
        {"command-delete",
         statement(P, true, "TempExam", "Delete from TempExam where (id = :Q1) and (creatorid =:Q2)",
                   {1.5, QStringLiteral("x")})},
        {"command-insert",
         statement(P, true, "examtrack",
                   "insert into examtrack (userid, Event, EventDate) values (:Q1, :Q2, :Q3)",
                   {QStringLiteral("s001"), QStringLiteral("Login"), at("2024-02-01T09:00:00.000")})},
        {"command-insert-picture",
         statement(S, true, "ExamImage",
                   "insert into ExamImage (examid, image, CreateDate) values (:Q1, :Q2, :Q3)",
                   {7, QByteArray("BM"), QStringLiteral("2024-02-01 09:00:00")})},
        {"command-update-subquery",
         statement(P, true, "ExamScore",
                   "update ExamScore set Combined = :Q1 where Userid in (select userid from ExamUser where "
                   "depno = :Q2)",
                   {1, QStringLiteral("D01")})},
        {"refused-two-statements",
         statement(S, false, "ExamUser", "select * from ExamUser; delete from ExamUser")},
        {"refused-nested-from",
         statement(
             S, false, "ExamUser",
             "select * from ExamUser where userid in (select userid from (select userid from ExamUser))")},
    };
}

// One dictionary line: printable ASCII as it is, everything else escaped.
QByteArray dictionaryEntry(const QByteArray &bytes)
{
    // The fuzzer's dictionary format wants each word in double quotes. The bytes A, " and 0x07
    // give the line "A\x22\x07".
    QByteArray line = "\"";
    for (const char c : bytes) {
        // char may be signed, and then a byte such as 0xE7 would be negative and not come out as
        // the two digits e7.
        const auto u = static_cast<unsigned char>(c);
        // A quote would end the entry early and a backslash would start an escape, so these two
        // are escaped although they are printable.
        if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\')
            line += c;
        else
            line += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return line + "\"\n";
}

QStringList catalogueNames()
{
    // The list keeps the order in which names are first met and the set only answers whether one
    // was seen. A QSet has no fixed order, so building the dictionary from it could shuffle the
    // lines between runs.
    QStringList names;
    QSet<QString> seen;
    for (const TableDef &table : Catalogue::tables()) {
        QStringList own = {table.name};
        for (const FieldDef &field : table.fields)
            own << field.name;
        // Such an id is not among the table's fields, yet clients may name it, so it is added by
        // hand.
        if (table.hasHiddenRowId())
            own << table.hiddenRowId;
        for (const QString &name : own) {
            // The case twins too, so the fuzzer meets a field named twice in one change.
            for (const QString &spelling : {name, name.toLower(), name.toUpper()}) {
                // Drops a field name that several tables share, and the spellings that coincide: a
                // name already in lower case, like userid, adds two words and not three.
                if (!seen.contains(spelling)) {
                    seen.insert(spelling);
                    names << spelling;
                }
            }
        }
    }
    return names;
}

// bytesOf decides how a word looks in the fuzzed input: CBOR for request bodies, plain UTF-8 for
// SQL. It is a plain function pointer, so a lambda passed here cannot capture anything.
QByteArray dictionary(const QStringList &words, QByteArray (*bytesOf)(const QString &))
{
    QByteArray out;
    for (const QString &word : words)
        out += dictionaryEntry(bytesOf(word));
    return out;
}

QStringList wordList(std::initializer_list<const char *> words)
{
    QStringList out;
    for (const char *word : words)
        out << QString::fromLatin1(word);
    return out;
}

// The wire's keys and words, the providers, methods and field names as CBOR text, and one date-time.
QByteArray wireDictionary()
{
    // These must match the keys and words of the wire format letter for letter. A renamed key
    // needs its new spelling here, or the fuzzer has to find it by chance.
    QStringList words =
        wordList({"provider", "command", "params", "name", "value", "maxErrors", "changes", "kind", "rowId",
                  "old", "new", "method", "args", "insert", "modify", "delete", "opens"});
    words += Catalogue::providers();
    for (const char *method :
         {"GetServerTime", "GetVersion", "CheckExamComKey", "GetExamimageid", "SaveExamPicture"})
        words << QStringLiteral("TServerMethods1.") + QLatin1String(method);
    words += catalogueNames();
    // A CBOR text starts with its type and length, so each word is encoded whole: "kind" becomes
    // the byte 0x64 and four letters. As 0x64 is the letter d, its line reads "dkind". The
    // date-time is added apart because it is not encoded as a bare text word.
    return dictionary(words, [](const QString &word) { return QCborValue(word).toCbor(); }) +
           dictionaryEntry(toCbor(at("2024-01-15T10:00:00.000")).toCbor());
}

// The client's SQL words and symbols, some words it must refuse, and the catalogue's names.
QByteArray sqlDictionary()
{
    // The function names keep their opening bracket, so that the fuzzer inserts the start of a
    // call and not just a word that could be a column.
    QStringList words =
        wordList({"SELECT", "FROM",   "WHERE",  "AND",    "OR",     "NOT",  "IN",     "LIKE",     "IS",
                  "NULL",   "ORDER",  "BY",     "ASC",    "DESC",   "TOP",  "AS",     "DISTINCT", "BETWEEN",
                  "EXISTS", "GROUP",  "HAVING", "DELETE", "UPDATE", "SET",  "INSERT", "INTO",     "VALUES",
                  "NEWID(", "COUNT(", "MIN(",   "MAX(",   "SUM(",   "AVG(", "UNION",  "JOIN",     "LIMIT",
                  "<>",     "!=",     "<=",     ">=",     "--",     "/*",   "''",     ":Q1",      ":Q2"});
    // A TOP past 64 bits, and a date-time as text.
    words += wordList({"9223372036854775807", "2024-02-29T23:59:59.999"});
    words += catalogueNames();
    // Statements are searched as text, so the words go in without the length header that the wire
    // dictionary needs.
    return dictionary(words, [](const QString &word) { return word.toUtf8(); });
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate drops the rest of a longer earlier seed. Comparing the count with the size also
    // catches a write that stopped partway.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

QString folder(const QString &path)
{
    // mkpath creates missing parents too and accepts a folder that is already there. If it fails,
    // the user learns of it from writeFile, which then cannot open its file.
    QDir().mkpath(path);
    return path + QLatin1Char('/');
}

bool writeAll(const QString &fuzzFolder)
{
    // Four kinds of seed share this folder and the entry's name is the file name. A name used in
    // two of the lists would overwrite the earlier file without a message, hence the prefixes
    // apply-, open-, call- and reply-.
    const QString decoder = folder(fuzzFolder + QStringLiteral("/corpus/request_decoder"));
    const QString translator = folder(fuzzFolder + QStringLiteral("/corpus/statement_translator"));
    const QString resolver = folder(fuzzFolder + QStringLiteral("/corpus/change_resolver"));
    const QString dict = folder(fuzzFolder + QStringLiteral("/dict"));
    bool ok = true;
    for (const auto &[name, request] : applyRequests()) {
        // writeFile stands left of && so that it runs even after a failure: one unwritable file is
        // reported and the others are still written. With ok first, the remaining writes would be
        // skipped.
        ok = writeFile(decoder + QLatin1String(name), wire::encode(request)) && ok;
        // The same bytes serve both targets, since the change resolver's target also begins by
        // decoding an ApplyRequest.
        ok = writeFile(resolver + QLatin1String(name), wire::encode(request)) && ok;
    }
    for (const auto &[name, request] : commandRequests())
        ok = writeFile(decoder + QLatin1String(name), wire::encode(request)) && ok;
    for (const auto &[name, request] : callRequests())
        ok = writeFile(decoder + QLatin1String(name), wire::encode(request)) && ok;
    // Replies belong with the requests because the decoder's target runs each input through
    // OpenReply as well.
    for (const auto &[name, reply] : openReplies())
        ok = writeFile(decoder + QLatin1String(name), wire::encode(reply)) && ok;
    // The translator's inputs have a form of their own, written by writeTranslatorInput and not by
    // the wire encoder.
    for (const auto &[name, input] : statements())
        ok = writeFile(translator + QLatin1String(name), fuzz::writeTranslatorInput(input)) && ok;
    ok = writeFile(dict + QStringLiteral("wire.dict"), wireDictionary()) && ok;
    ok = writeFile(dict + QStringLiteral("sql.dict"), sqlDictionary()) && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument is taken. Exit code 2 means wrong usage, and 1 a file that could not be
    // written or a table the catalogue lacks.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FUZZ_FOLDER\n", argv[0]);
        return 2;
    }
    // The path comes in the system's local encoding, so folder names beyond ASCII are converted
    // from that.
    return writeAll(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
