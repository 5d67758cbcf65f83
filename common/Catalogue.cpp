/*
 * Builds the table definitions in memory and answers lookups by table or provider name. The field
 * helpers and makeTable turn literal names into TableDef records. Two separate lists come out, one
 * for the tables clients work with and one for the server's own, each built at its first use and
 * then shared unchanged. A provider name is first mapped to a table name through kProviders, and
 * that name is then looked up in the first list. Lookups return pointers into the lists, or null
 * for an unknown name.
 */
#include "Catalogue.h"

#include "NameMatch.h"

#include <QHash>

namespace xumexam {

namespace {

// The helpers for types without a declared width, such as this one, store 0 as the width, so 0
// must not be read as a limit of no characters.
FieldDef autoInc(const char *n)
{
    return {QString::fromLatin1(n), FieldType::AutoInc, 0};
}
FieldDef integer(const char *n)
{
    return {QString::fromLatin1(n), FieldType::Integer, 0};
}
FieldDef smallInt(const char *n)
{
    return {QString::fromLatin1(n), FieldType::SmallInt, 0};
}
FieldDef real(const char *n)
{
    return {QString::fromLatin1(n), FieldType::Float, 0};
}
// The three helpers that take a width differ only in the field type they record; w is the declared
// width of the column.
FieldDef text(const char *n, int w)
{
    return {QString::fromLatin1(n), FieldType::Text, w};
}
FieldDef fixed(const char *n, int w)
{
    return {QString::fromLatin1(n), FieldType::FixedText, w};
}
FieldDef ansi(const char *n, int w)
{
    return {QString::fromLatin1(n), FieldType::AnsiText, w};
}
FieldDef memo(const char *n)
{
    return {QString::fromLatin1(n), FieldType::Memo, 0};
}
FieldDef dateTime(const char *n)
{
    return {QString::fromLatin1(n), FieldType::DateTime, 0};
}
FieldDef blob(const char *n)
{
    return {QString::fromLatin1(n), FieldType::Blob, 0};
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromLatin1(n);
    return out;
}

// A table has either key columns or a hidden row id, never both and never neither; this holds for
// each entry of the two lists below. The hidden row id is passed as an empty string where there is
// a key. It is not among the fields, so code that walks the fields does not meet it. Each inner
// list of indexes is one index, with its columns in order.
TableDef makeTable(const char *name, QVector<FieldDef> fields, QStringList key, const char *hiddenRowId,
                   std::initializer_list<std::initializer_list<const char *>> indexes)
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.fields = std::move(fields);
    t.key = std::move(key);
    t.hiddenRowId = QString::fromLatin1(hiddenRowId);
    for (const auto &index : indexes)
        t.indexes << names(index);
    return t;
}

QVector<TableDef> buildTables()
{
    QVector<TableDef> t;
    // Column order matters in an index of several columns, since it serves searches that fix its
    // leading ones. The first index here suits a search by isopen, then examyear, then Semester;
    // one by examdate alone cannot use it well and has its own.
    t << makeTable("XumExamid",
                   {autoInc("examid"),      smallInt("examyear"),  text("CourseID", 10), integer("Semester"),
                    text("coursename", 50), fixed("examtype", 10), dateTime("examdate"), smallInt("examtime"),
                    fixed("teacher", 10),   integer("Teacherid"),  integer("creatorid"), smallInt("email"),
                    smallInt("ChoiceQuiz"), smallInt("FillQuiz"),  smallInt("AnsQuiz"),  integer("ExamN"),
                    smallInt("ExamCheck"),  real("CorrectTR"),     integer("Examidkey"), smallInt("isopen"),
                    integer("ExamInf"),     integer("ExamMinute"), integer("ExamComKey")},
                   names({"examid"}), "",
                   {{"isopen", "examyear", "Semester", "examdate"},
                    {"examdate"},
                    {"creatorid", "Teacherid"},
                    {"ExamComKey"}});
    // The keyword search names Question and ChoiceA to ChoiceD in this table and in NaExam, so
    // renaming one of them here means changing its column list as well. The widths, 1000 and 200,
    // are the same in TempExam and NaExam; widening a column in one table alone would let it hold
    // texts that do not fit the others.
    t << makeTable(
        "Examitem",
        {autoInc("id"),           integer("examid"),     integer("ExamYear"),   integer("ExamSemester"),
         fixed("question", 1000), fixed("choicea", 200), fixed("choiceb", 200), fixed("choicec", 200),
         fixed("choiced", 200),   text("Answer", 2),     integer("isimage"),    real("score"),
         real("CorrectR"),        integer("orderbyA"),   integer("orderbyB"),   integer("orderbyC"),
         integer("orderbyD"),     integer("OrderbyE"),   integer("OrderbyF"),   integer("OrderbyG"),
         integer("OrderbyH"),     integer("OrderbyI"),   integer("Teacherid"),  integer("Creatorid"),
         dateTime("CreateDate"),  text("Category", 50)},
        names({"id"}), "", {{"examid"}, {"Creatorid"}});
    // AnsQuiz is a memo and so has no declared width, unlike FillAns in ExamFill, which stops at
    // 100 characters.
    t << makeTable("ExamAns",
                   {autoInc("id"), integer("examid"), integer("idseq"), memo("AnsQuiz"), integer("AnsScore"),
                    integer("Creatorid"), dateTime("CreateDate")},
                   names({"id"}), "", {{"examid"}});
    t << makeTable("ExamFillItem",
                   {autoInc("Id"), smallInt("ExamYear"), smallInt("ExamSemester"), integer("Examid"),
                    integer("ExamCreator"), dateTime("CreateDate"), text("FillQuestion", 4000)},
                   names({"Id"}), "", {{"Examid"}});
    t << makeTable("ExamFill",
                   {autoInc("id"), smallInt("ExamYear"), smallInt("ExamSemester"), integer("examid"),
                    integer("idseq"), text("FillAns", 100), real("Score"), integer("ExamCreator"),
                    dateTime("CreateDate")},
                   names({"id"}), "", {{"examid"}});
    // Both examid indexes also serve a search by examid alone; the second column narrows it by
    // CFAcategory or by imagecode.
    t << makeTable("ExamImage",
                   {autoInc("id"), integer("examid"), integer("imagecode"), dateTime("CreateDate"),
                    blob("image"), integer("creatorid"), text("keyword", 50), smallInt("CFAcategory")},
                   names({"id"}), "", {{"examid", "CFAcategory"}, {"examid", "imagecode"}, {"creatorid"}});
    t << makeTable("TempExam",
                   {autoInc("id"), integer("examid"), text("question", 1000), text("ChoiceA", 200),
                    text("ChoiceB", 200), text("ChoiceC", 200), text("ChoiceD", 200), fixed("Answer", 2),
                    integer("isimage"), integer("creatorid"), real("score"), text("Category", 50)},
                   names({"id"}), "", {{"examid", "creatorid"}});
    // course is the third column of the first index, which therefore helps little when dept and
    // year are not given; the second index covers a search by course alone.
    t << makeTable("NaExam",
                   {autoInc("id"), text("dept", 50), smallInt("year"), text("course", 50), text("type", 50),
                    text("Question", 1000), text("ChoiceA", 200), text("ChoiceB", 200), text("ChoiceC", 200),
                    text("ChoiceD", 200), fixed("Answer", 2), text("Ansdetail", 1000), integer("usedN"),
                    integer("Wrongn"), integer("isimage"), integer("creatorid"), real("score"),
                    dateTime("CreateDate"), text("Chapter", 50)},
                   names({"id"}), "", {{"dept", "year", "course", "type"}, {"course"}});
    // Dept has the same width of 30 as dept in ExamDept and depname in ExamUser, and ExamCourse
    // the same 50 as course in NaExam. Change such widths together.
    t << makeTable("NaCourse", {autoInc("id"), text("Dept", 30), text("ExamCourse", 50)}, names({"id"}), "",
                   {{"Dept"}});
    // The key is the user id itself, as text, and not a generated number, so a user's row cannot
    // be added without one. The width of userpwd has a second use: the password form takes the
    // maximum length of its boxes from the client's user dataset, so changing the 20 here changes
    // what can be typed there.
    t << makeTable("ExamUser",
                   {text("userid", 10), text("username", 100), text("usertype", 1), text("userpwd", 20),
                    text("email", 50), text("depno", 10), text("sid", 8), ansi("status", 2),
                    text("depname", 30)},
                   names({"userid"}), "", {});
    t << makeTable("ExamDept", {autoInc("id"), text("dept", 30)}, names({"id"}), "", {});
    // This table and ExamCourseUser have no key of their own and are told apart by the hidden row
    // id. They share syear, sem and seqno with equal types and widths, which a join of the two on
    // these columns relies on.
    t << makeTable(
        "ExamCourse",
        {text("syear", 3), text("sem", 1), text("seqno", 10), text("chineseco", 500), text("userid", 10)}, {},
        "ServerRowId", {{"userid", "syear", "sem"}, {"seqno", "syear", "sem"}});
    t << makeTable("ExamCourseUser",
                   {text("syear", 3), text("sem", 1), text("seqno", 10), text("userid", 10)}, {},
                   "ServerRowId", {{"seqno", "userid"}, {"seqno", "syear", "sem"}});

    // Userid is an integer here but text in ExamUser, so comparing the two needs a conversion, and
    // the text "0123" and the number 123 have to count as the same user.
    t << makeTable("ExamCheck",
                   {autoInc("Id"), integer("ExamYear"), integer("ExamSemester"), integer("Examid"),
                    integer("Userid"), fixed("UserName", 10), integer("ExamitemID"), fixed("StudAns", 1),
                    fixed("Answer", 1), real("Score"), fixed("Result", 1), dateTime("ExamDate")},
                   names({"Id"}), "", {{"Examid", "Userid"}, {"ExamitemID"}});
    // Answer holds the blank label as well as an answer of up to 50 characters.
    t << makeTable("ExamFillAnswer",
                   {autoInc("id"), smallInt("ExamYear"), smallInt("ExamSemester"), integer("examid"),
                    integer("idseq"), text("Answer", 60), real("score"), dateTime("CreateDate"),
                    integer("Userid"), text("UserName", 50)},
                   names({"id"}), "", {{"examid", "Userid"}});
    // Userid is text here, as in ExamUser, whereas ExamCheck and ExamFillAnswer hold it as an
    // integer; a query across these tables has to allow for both.
    t << makeTable("ExamAnsScore",
                   {autoInc("id"), integer("ExamYear"), integer("ExamSemester"), text("Userid", 10),
                    text("UserName", 10), integer("Examid"), text("QAns", 500), real("Qscore"),
                    smallInt("seqid"), dateTime("QCreateDate")},
                   names({"id"}), "", {{"Examid", "Userid"}});
    // examtype carries the "(待確)" suffix after the longest exam type.
    t << makeTable("ExamScore",
                   {autoInc("id"), integer("Examid"), fixed("Userid", 10), fixed("UserName", 10),
                    fixed("examtype", 20), fixed("coursename", 50), real("score"), dateTime("examdate"),
                    integer("ExamTime"), dateTime("CreateDate"), smallInt("Combined"),
                    smallInt("ExamCategory"), smallInt("examyear"), smallInt("examsemester"), real("FScore"),
                    real("QScore"), real("TScore"), integer("ExamMinute")},
                   names({"id"}), "", {{"Examid", "Userid"}, {"Userid", "ExamCategory", "examyear"}});
    t << makeTable(
        "examtrack",
        {autoInc("id"), text("userid", 10), text("UserName", 10), text("Event", 50), dateTime("EventDate")},
        names({"id"}), "", {{"userid"}});
    t << makeTable("ExamLog", {integer("Examid"), integer("Userid"), dateTime("logdate"), integer("logkey")},
                   {}, "ServerRowId", {{"Examid", "Userid"}});
    // id is a plain integer that the writer supplies, not the generated number that many other
    // tables have under this name. The row itself is identified by ServerRowId.
    t << makeTable("ExamClick",
                   {integer("Examid"), integer("id"), text("userid", 50), text("username", 50),
                    integer("clicktime"), fixed("Ans", 10), fixed("SAns", 10), dateTime("examtime")},
                   {}, "ServerRowId", {{"Examid", "userid"}});
    t << makeTable(
        "ExamDelay",
        {autoInc("id"), integer("examid"), text("Userid", 10), integer("ExamDelayTime"), integer("ExamCode")},
        names({"id"}), "", {{"examid", "Userid"}});
    // The exam monitor reads an exam's backups stored since its last refresh by (Examid, row number).
    t << makeTable("ExamBackupChoice",
                   {integer("Examid"), text("Userid", 50), integer("Id"), integer("Sequ"), text("Ans", 50),
                    dateTime("Examtime")},
                   {}, "BID", {{"Examid", "Userid"}, {"Examid", "BID"}});
    // The three backup tables name their hidden row ids differently (BID, BFID, BAID), and their
    // second index uses that name although it is not among the fields. Code that creates the
    // indexes must therefore accept the hidden row id as a column.
    t << makeTable("ExamBackupFill",
                   {integer("Examid"), text("Userid", 50), integer("Id"), memo("Ans"), dateTime("Examtime")},
                   {}, "BFID", {{"Examid", "Userid"}, {"Examid", "BFID"}});
    t << makeTable("ExamBackupAns",
                   {integer("Examid"), text("Userid", 50), integer("Id"), memo("Ans"), dateTime("Examtime")},
                   {}, "BAID", {{"Examid", "Userid"}, {"Examid", "BAID"}});
    t << makeTable("ExamOrderSequence",
                   {integer("Examid"), text("Userid", 50), integer("OrderSequence"), dateTime("Examtime")},
                   {}, "ServerRowId", {{"Examid", "Userid"}});
    return t;
}

// The server's own tables: no provider reaches them and no client statement may name them.
QVector<TableDef> buildServerTables()
{
    // A table listed here is out of reach of table() and tableForProvider(), because both search
    // only the list from buildTables(). Keep new server-only tables in this list, and do not reuse
    // a name from the other one.
    QVector<TableDef> t;
    // token: a digest of the token the client holds, so the table gives no live session away.
    t << makeTable(
        "XumSession",
        {text("token", 64), text("userid", 10), integer("usertype"), integer("grants"), dateTime("lastuse")},
        names({"token"}), "", {{"lastuse"}});
    // The salted slow hash of each user's password, and the one before the last change so that a
    // change can be taken back; ExamUser.userpwd stays empty.
    t << makeTable("XumPassword", {text("userid", 10), text("pwhash", 255), text("previous", 255)},
                   names({"userid"}), "", {});
    // A student's handed-in paper: the answers as they stood at the hand-in (JSON: item id or blank
    // number to the answer), which no later backup changes and against which its scores are checked.
    t << makeTable(
        "XumHandIn",
        {integer("examid"), text("userid", 10), memo("choices"), memo("blanks"), dateTime("handedin")},
        names({"examid", "userid"}), "", {});
    // The bank rows a student's practice check has counted since his last practice score row, with
    // the points each earned (0 where it counted a miss): what that score row may claim.
    t << makeTable("XumPractice", {text("userid", 10), integer("naexamid"), real("earned")},
                   names({"userid", "naexamid"}), "", {});
    // Misses of logins, identity checks and proctor passwords, by kind and account or address,
    // shared by every server on the database; times in milliseconds since the epoch.
    t << makeTable("XumGuess",
                   {text("guesskey", 120), integer("misses"), real("lastmiss"), real("waituntil")},
                   names({"guesskey"}), "", {{"lastmiss"}});
    return t;
}

// Plain pointers to literals let the array be set up at compile time, so it does not depend on the
// order in which static objects are initialised.
struct ProviderRow
{
    const char *provider;
    const char *table;
};

// The provider names follow no single rule: some end in "Provider", others begin with "DSP", so
// the pairs have to be written out. Each table of buildTables() has one row here. A table added
// there without a row can still be found by table(), but no provider name leads to it.
const ProviderRow kProviders[] = {
    {"XumexamidProvider", "XumExamid"},
    {"ExamitemProvider", "Examitem"},
    {"ExamAnsProvider", "ExamAns"},
    {"ExamFillItemProvider", "ExamFillItem"},
    {"DSPExamFill", "ExamFill"},
    {"ExamImageProvider", "ExamImage"},
    {"TempExamProvider", "TempExam"},
    {"NaExamProvider", "NaExam"},
    {"NaCourseProvider", "NaCourse"},
    {"ExamUserProvider", "ExamUser"},
    {"ExamDeptProvider", "ExamDept"},
    {"ExamCourseProvider", "ExamCourse"},
    {"ExamCourseUserProvider", "ExamCourseUser"},
    {"ExamCheckProvider", "ExamCheck"},
    {"ExamFillAnswerProvider", "ExamFillAnswer"},
    {"DSPExamAnsScore", "ExamAnsScore"},
    {"ExamScoreProvider", "ExamScore"},
    {"DSPExamTrack", "examtrack"},
    {"DSPExamLog", "ExamLog"},
    {"DSPExamClick", "ExamClick"},
    {"ExamDelayProvider", "ExamDelay"},
    {"DSPExamBackupChoice", "ExamBackupChoice"},
    {"DSPExamBackupFill", "ExamBackupFill"},
    {"DSPExambackupAns", "ExamBackupAns"},
    {"DSPExamOrderSequence", "ExamOrderSequence"},
};

} // namespace

// The list is built once, at the first call, even when several threads make that call together. It
// never changes afterwards, so pointers to its entries stay valid until the program ends.
const QVector<TableDef> &Catalogue::tables()
{
    static const QVector<TableDef> all = buildTables();
    return all;
}

const QVector<TableDef> &Catalogue::serverTables()
{
    static const QVector<TableDef> all = buildServerTables();
    return all;
}

// Searches the server's list only; a client table's name gives null here.
const TableDef *Catalogue::serverTable(const QString &name)
{
    for (const TableDef &t : serverTables()) {
        if (sameName(t.name, name))
            return &t;
    }
    return nullptr;
}

// Null means that the name is unknown or belongs to a server table, so callers have to test the
// result before using it.
const TableDef *Catalogue::table(const QString &name)
{
    for (const TableDef &t : tables()) {
        if (sameName(t.name, name))
            return &t;
    }
    return nullptr;
}

// Works in two steps: "dspexamlog" matches the row "DSPExamLog", whose table name "ExamLog" then
// goes through table(). A row whose table name is misspelt would give null, just as an unknown
// provider does.
const TableDef *Catalogue::tableForProvider(const QString &provider)
{
    for (const ProviderRow &row : kProviders) {
        if (sameName(QString::fromLatin1(row.provider), provider))
            return table(QString::fromLatin1(row.table));
    }
    return nullptr;
}

// The names come in the order and spelling of kProviders, so compare them with sameName() when
// letter case may differ.
QStringList Catalogue::providers()
{
    QStringList out;
    for (const ProviderRow &row : kProviders)
        out << QString::fromLatin1(row.provider);
    return out;
}

} // namespace xumexam
