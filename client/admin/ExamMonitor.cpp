/*
 * Reads the state of one exam's candidates from the server and turns it into rows, counts and
 * text. read merges the answers of several statements by candidate under idKey; rows derives the
 * states and the minutes left from that Reading alone, and counts and countsText sum the rows up.
 * The caller hands the same Tally to each read of an exam: the first fills it with enrolment,
 * names, logins and backups, and later ones bring only logins and backups up to date. Entries,
 * hand-ins and extensions are read afresh each time.
 */
#include "ExamMonitor.h"

#include "ClientDataSet.h"
#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "RemoteConnection.h"
#include "ServerTime.h"
#include "statements/AdminStatements.h"
#include "text/Trim.h"
#include "TServerMethods1Client.h"
#include "UseCaseContext.h"

#include <memory>
#include <QMap>

using namespace xumexam;

namespace ExamMonitor {

namespace {

// Ids are stored as text in some tables and as numbers in others: "05123" and 5123 are one user.
QString idKey(const QString &stored)
{
    const QString id = Trim(stored);
    // An empty id, or one with any other character, is returned as it was trimmed, so "A012" keeps
    // its zero.
    bool digits = !id.isEmpty();
    for (const QChar c : id)
        digits = digits && c.isDigit();
    if (!digits)
        return id;
    int first = 0;
    // Stops before the last character, so "000" gives "0" and not an empty key.
    while (first < id.size() - 1 && id.at(first) == QLatin1Char('0'))
        ++first;
    return id.mid(first);
}

// "Login: IP: 10.20.30.40" → "10.20.30.40"
QString addressOf(const QString &event)
{
    QString address = Trim(event);
    // The prefixes come off in this order, with a trim after each so that the next one stands at
    // the start. An event without them is returned trimmed.
    for (const QString &prefix : {QStringLiteral("Login:"), QStringLiteral("IP:")}) {
        if (address.startsWith(prefix, Qt::CaseInsensitive))
            address = Trim(address.mid(prefix.size()));
    }
    return address;
}

struct Opening
{
    const char *provider;
    const char *text;
};

// The monitor's statements, one per table and refresh; the course's are bound to Q1 to Q3, the
// exam's to Q1. The enrolment and its names are read once; the logins and the backups in full
// the first time, then only what came since: the track's newest row, whoever's, starts the
// logins' window, and the backups' (Examid, row number) index finds the exam's new rows.
const Opening kEnrolment{"ExamCourseUserProvider", statements::ExamCourseUserIdsOfCourse};
const Opening kNames{"ExamUserProvider", statements::ExamUserNamesOfCourse};
const Opening kLogins{"DSPExamTrack", statements::ExamTrackLatestLoginsOfCourse};
// Bound to a row number and the exam's day, not to the course, so logins of people outside the
// exam can enter the tally. They do not show, as read looks logins up only for the candidates it
// lists.
const Opening kLoginsSince{"DSPExamTrack", statements::ExamTrackLoginsSince};
const Opening kEntries{"DSPExamLog", statements::ExamLogEntriesOfExam};
const Opening kDelays{"ExamDelayProvider", statements::ExamDelayTimesOfExam};
const Opening kHandIns{"ExamScoreProvider", statements::ExamScoreHandInsOfExam};

// Per candidate the positions answered, the last arrival and the highest row number (in a
// column of numbers the statement has no other use for); first of the whole exam, then of the
// candidates with a backup since.
struct BackupOpenings
{
    const char *provider;
    const char *count; // the column the positions' count comes in
    const char *rowNumber;
    const char *full;
    const char *since;
};
// Indexed by the tally's table number, which is also the index into answers, since and newest. The
// same column name can carry different things: "Id" holds the row number for the choice table and
// the count for the other two.
const BackupOpenings kBackups[Tally::Tables] = {
    {"DSPExamBackupChoice", "Sequ", "Id", statements::ExamBackupChoiceTally,
     statements::ExamBackupChoiceTallySince},
    {"DSPExamBackupFill", "Id", "Examid", statements::ExamBackupFillTally,
     statements::ExamBackupFillTallySince},
    {"DSPExambackupAns", "Id", "Examid", statements::ExamBackupAnsTally, statements::ExamBackupAnsTallySince},
};

// Moves the tally's window on: rows above the newest of the refresh before are read again.
void advance(Tally *tally, int table, qint64 newest)
{
    // since trails newest by one refresh. If the first refresh finds 100 and the second 120, since
    // is 100 after both, and a third that finds 130 moves it to 120. It must be taken before
    // newest is raised.
    tally->since[table] = tally->read ? tally->newest[table] : newest;
    // A refresh without rows passes 0, which must not pull the mark back.
    tally->newest[table] = qMax(tally->newest[table], newest);
}

std::unique_ptr<ClientDataSet> dataSet(RemoteConnection &connection, const Opening &opening,
                                       const QVariantList &params)
{
    // Only prepares the data set; read opens it, alone or together with others.
    auto set = std::make_unique<ClientDataSet>(QString::fromLatin1(opening.provider),
                                               QString::fromLatin1(opening.provider));
    set->setConnection(&connection);
    set->setCommandText(QString::fromLatin1(opening.text));
    // Parameters are named by position from 1: the first of params becomes Q1, the second Q2.
    for (int i = 0; i < params.size(); ++i)
        set->setParam(QStringLiteral("Q%1").arg(i + 1), params.at(i));
    return set;
}

Reading failed(const QString &failure)
{
    // ok is left alone, as only the end of read and its success set it.
    Reading reading;
    reading.failure = failure;
    return reading;
}

} // namespace

QString stateText(State state)
{
    switch (state) {
    case State::NotEntered:
        return QStringLiteral("未登入");
    case State::Answering:
        return QStringLiteral("作答中");
    case State::HandedIn:
        return QStringLiteral("已交卷");
    case State::Absent:
        return QStringLiteral("缺考");
    }
    return {};
}

Listing examsOfToday(const UseCaseContext &context)
{
    Listing listing;
    QDateTime now;
    if (!ServerTime::read(context, &now, &listing.failure))
        return listing;
    // A data set of its own: the settings form that may have opened the monitor keeps its grid.
    ClientDataSet exams(QStringLiteral("MonitorExams"), QStringLiteral("XumexamidProvider"));
    exams.setConnection(context.module.SQLConnection1);
    // The bounds are the midnights around the moment read above: at 14:20 they are 00:00 of that
    // day and of the next.
    const QDateTime today(now.date(), QTime(0, 0));
    if (!DataSetSteps::openWith(exams, QLatin1String(statements::XumexamidOfDates), {today, today.addDays(1)},
                                &listing.failure))
        return listing;
    for (exams.first(); !exams.eof(); exams.next()) {
        const int examid = exams.integer(QStringLiteral("examid"));
        // The three texts go into a single arg call, which replaces their markers in one pass; a
        // "%3" inside a course name is then left as it is.
        listing.exams << ListedExam{
            examid,
            QStringLiteral("[%1] [%2] [%3] %4")
                .arg(examid)
                .arg(Trim(exams.text(QStringLiteral("coursename"))),
                     Trim(exams.text(QStringLiteral("examtype"))),
                     exams.value(QStringLiteral("examdate")).toDateTime().toString(QStringLiteral("HH:mm")))};
    }
    listing.ok = true;
    return listing;
}

Reading read(RemoteConnection &connection, int examid, Tally *tally)
{
    Reading reading;
    // Opened alone and first, because the course, the start and the code it gives are needed for
    // the other statements and for judging the extensions.
    const auto examRow = dataSet(connection, {"XumexamidProvider", statements::XumexamidMonitored}, {examid});
    if (!examRow->open())
        return failed(examRow->lastError());
    if (examRow->isEmpty())
        return failed(QStringLiteral("試卷編號 %1 不存在").arg(examid));
    Exam &exam = reading.exam;
    exam.examid = examid;
    exam.courseId = Trim(examRow->text(QStringLiteral("CourseID")));
    exam.year = Trim(examRow->text(QStringLiteral("examyear")));
    exam.semester = Trim(examRow->text(QStringLiteral("Semester")));
    exam.coursename = Trim(examRow->text(QStringLiteral("coursename")));
    exam.examtype = Trim(examRow->text(QStringLiteral("examtype")));
    exam.start = examRow->value(QStringLiteral("examdate")).toDateTime();
    exam.minutes = examRow->integer(QStringLiteral("examtime"));
    exam.examidkey = examRow->integer(QStringLiteral("Examidkey"));

    bool ok = false;
    // This one moment serves the whole reading: rows measures the time left against it, and a
    // hand-in without a date takes it.
    reading.serverTime = TServerMethods1Client(&connection).GetServerTime(QDateTime::currentDateTime(), &ok);
    if (!ok)
        return failed(connection.lastError());

    const QVariantList course{exam.courseId, exam.year, exam.semester};
    const QDateTime examDay(exam.start.date(), QTime(0, 0));
    // A tally kept for another exam is thrown away, which makes this a first refresh again.
    if (tally->examid != examid)
        *tally = Tally{examid};
    const bool first = !tally->read;
    std::unique_ptr<ClientDataSet> entries = dataSet(connection, kEntries, {examid});
    std::unique_ptr<ClientDataSet> delays = dataSet(connection, kDelays, {examid});
    std::unique_ptr<ClientDataSet> handIns = dataSet(connection, kHandIns, {examid, 1});
    // The login track uses the slot after the backup tables in since and newest.
    constexpr int kTrack = Tally::Tables;
    std::unique_ptr<ClientDataSet> logins =
        first ? dataSet(connection, kLogins, course + QVariantList{examDay})
              : dataSet(connection, kLoginsSince, {tally->since[kTrack], examDay});
    // These two stay null after the first refresh, so they may be used only under first.
    std::unique_ptr<ClientDataSet> enrolment, names;
    // Holds plain pointers for opening the sets together; the unique_ptrs keep ownership until
    // read returns.
    QVector<ClientDataSet *> all{entries.get(), delays.get(), handIns.get(), logins.get()};
    if (first) {
        enrolment = dataSet(connection, kEnrolment, course);
        names = dataSet(connection, kNames, course);
        all << enrolment.get() << names.get();
    }
    std::unique_ptr<ClientDataSet> backups[Tally::Tables];
    for (int t = 0; t < Tally::Tables; ++t) {
        const BackupOpenings &b = kBackups[t];
        backups[t] = first ? dataSet(connection, {b.provider, b.full}, {examid})
                           : dataSet(connection, {b.provider, b.since}, {examid, tally->since[t]});
        all << backups[t].get();
    }
    // Up to here the tally has at most been reset to this exam, so after a failure the next
    // refresh asks for the same window again and loses nothing.
    if (!ClientDataSet::openTogether(all)) {
        for (ClientDataSet *set : all) {
            // The first set with an error text speaks for all; the general message below is for
            // the case that none has one.
            if (!set->lastError().isEmpty())
                return failed(set->lastError());
        }
        return failed(QStringLiteral("連線有問題!"));
    }

    if (first) {
        // The enrolled ids keep their stored spelling for display, while the names are filed under
        // idKey so that either spelling finds them.
        for (enrolment->first(); !enrolment->eof(); enrolment->next())
            tally->enrolled << Trim(enrolment->text(QStringLiteral("userid")));
        for (names->first(); !names->eof(); names->next())
            tally->names.insert(idKey(names->text(QStringLiteral("userid"))),
                                Trim(names->text(QStringLiteral("username"))));
    }
    qint64 newestLogin = 0;
    for (logins->first(); !logins->eof(); logins->next()) {
        const qint64 id = logins->value(QStringLiteral("id")).toLongLong();
        // Taken before the filter below, so that a row which is no login still moves the window
        // on.
        newestLogin = qMax(newestLogin, id);
        // The track's newest row may be anyone's doing anything on any day.
        const QString event = logins->text(QStringLiteral("Event"));
        if (!event.startsWith(QLatin1String("Login:")) ||
            logins->value(QStringLiteral("EventDate")).toDateTime() < examDay)
            continue;
        Tally::Login &login = tally->logins[idKey(logins->text(QStringLiteral("userid")))];
        // The highest row number wins whatever the order of the rows: 40 and 57 leave the address
        // of 57, and reading 57 again changes nothing.
        if (id > login.id)
            login = {id, addressOf(event)};
    }
    advance(tally, kTrack, newestLogin);
    // A candidate with a backup since is counted again over all his rows, so rows read twice
    // change nothing.
    for (int t = 0; t < Tally::Tables; ++t) {
        ClientDataSet &set = *backups[t];
        qint64 newest = 0;
        for (set.first(); !set.eof(); set.next()) {
            tally->answers[t][idKey(set.text(QStringLiteral("Userid")))] = {
                set.integer(QString::fromLatin1(kBackups[t].count)),
                set.value(QStringLiteral("Examtime")).toDateTime()};
            newest = qMax<qint64>(newest, set.value(QString::fromLatin1(kBackups[t].rowNumber)).toLongLong());
        }
        advance(tally, t, newest);
    }
    // Set only after the advance calls, which tell the first refresh by it. A failure before this
    // point leaves it unset, and the first refresh is then repeated in full.
    tally->read = true;

    QMap<QString, Candidate> byId; // ordered by key, so the rows come in a stable order
    // Finds the candidate or adds him, and keeps the first spelling met. The enrolment comes
    // first, so its "05123" stays even if an entry says 5123; someone who is not enrolled gets a
    // row as well.
    const auto candidate = [&](const QString &stored) -> Candidate & {
        Candidate &c = byId[idKey(stored)];
        if (c.userid.isEmpty())
            c.userid = Trim(stored);
        return c;
    };
    for (const QString &id : tally->enrolled)
        candidate(id).enrolled = true;
    for (entries->first(); !entries->eof(); entries->next()) {
        Candidate &c = candidate(entries->text(QStringLiteral("Userid")));
        const QDateTime at = entries->value(QStringLiteral("logdate")).toDateTime();
        // The earliest entry wins; an entry still invalid is replaced by whatever comes first.
        if (!c.entry.isValid() || at < c.entry)
            c.entry = at;
    }
    for (handIns->first(); !handIns->eof(); handIns->next()) {
        Candidate &c = candidate(handIns->text(QStringLiteral("Userid")));
        const QDateTime at = handIns->value(QStringLiteral("CreateDate")).toDateTime();
        // rows takes a valid handIn as the sign of a paper handed in, so a row without a date must
        // still get a time.
        c.handIn = at.isValid() ? at : reading.serverTime;
    }
    for (delays->first(); !delays->eof(); delays->next()) {
        // The session honours an extension only with the exam's own code.
        if (delays->integer(QStringLiteral("ExamCode")) == exam.examidkey)
            candidate(delays->text(QStringLiteral("Userid"))).extension =
                delays->integer(QStringLiteral("ExamDelayTime"));
    }
    for (int t = 0; t < Tally::Tables; ++t) {
        for (auto it = tally->answers[t].cbegin(); it != tally->answers[t].cend(); ++it) {
            Candidate &c = byId[it.key()];
            // Summed over the tables: 20 choice positions, 5 blanks and 1 essay answer make 26.
            // lastBackup becomes the latest arrival in any of them.
            c.answered += it->count;
            if (it->last.isValid() && (!c.lastBackup.isValid() || it->last > c.lastBackup))
                c.lastBackup = it->last;
        }
    }
    for (auto it = byId.begin(); it != byId.end(); ++it) {
        // Someone known from backup rows alone has no stored spelling here, so the key, without
        // leading zeros, is shown.
        if (it->userid.isEmpty())
            it->userid = it.key();
        // A missing name or login gives an empty text, not an error.
        it->name = tally->names.value(it.key());
        it->address = tally->logins.value(it.key()).address;
        reading.candidates << *it;
    }
    reading.ok = true;
    return reading;
}

QVector<Row> rows(const Reading &reading)
{
    const Exam &exam = reading.exam;
    const QDateTime now = reading.serverTime;
    // The comparison is strict: at the very second the entry window ends, entry still counts as
    // open.
    const bool entryClosed = exam.start.addSecs(qint64(EntryWindowMinutes) * 60) < now;
    QVector<Row> out;
    out.reserve(reading.candidates.size());
    for (const Candidate &c : reading.candidates) {
        Row row;
        row.userid = c.userid;
        row.name = c.name;
        row.address = c.address;
        row.entry = c.entry;
        row.answered = c.answered;
        row.lastBackup = c.lastBackup;
        row.extension = c.extension;
        // The order decides: a hand-in outweighs everything, even a missing entry row, and the
        // closed window matters only for someone who has neither.
        if (c.handIn.isValid())
            row.state = State::HandedIn;
        else if (c.entry.isValid())
            row.state = State::Answering;
        else
            row.state = entryClosed ? State::Absent : State::NotEntered;
        if (row.state == State::NotEntered || row.state == State::Answering) {
            // Before the start the whole paper is ahead.
            const qint64 length = qint64(exam.minutes + c.extension) * 60;
            // With 50 minutes and an extension of 10, length is 3600 seconds. Before the start the
            // bound holds the value at 3600, and after the end at 0.
            const qint64 seconds = qBound<qint64>(0, now.secsTo(exam.start.addSecs(length)), length);
            // Rounds up to whole minutes: 61 seconds show as 2, 1 second as 1, and 0 stays 0.
            row.minutesLeft = int((seconds + 59) / 60);
        }
        // Someone who is answering but has no backup yet is not marked late, as there is no time
        // to measure from.
        row.backupLate = row.state == State::Answering && c.lastBackup.isValid() &&
                         c.lastBackup.secsTo(now) > LateBackupSeconds;
        out << row;
    }
    return out;
}

Counts counts(const QVector<Row> &rows)
{
    Counts counts;
    // Each row has one state and is counted once, so the four figures add up to the number of
    // rows.
    for (const Row &row : rows) {
        switch (row.state) {
        case State::NotEntered:
            ++counts.notEntered;
            break;
        case State::Answering:
            ++counts.answering;
            break;
        case State::HandedIn:
            ++counts.handedIn;
            break;
        case State::Absent:
            ++counts.absent;
            break;
        }
    }
    return counts;
}

QString countsText(const Counts &counts)
{
    // The labels come from stateText, so this line and the rows use the same words.
    return QStringLiteral("%1 %2  %3 %4  %5 %6  %7 %8")
        .arg(stateText(State::NotEntered))
        .arg(counts.notEntered)
        .arg(stateText(State::Answering))
        .arg(counts.answering)
        .arg(stateText(State::HandedIn))
        .arg(counts.handedIn)
        .arg(stateText(State::Absent))
        .arg(counts.absent);
}

bool matches(const Row &row, const QString &text)
{
    // An empty filter matches every row. Otherwise a part of the id or the name is enough: "512"
    // finds "05123". The id is compared as shown and not by idKey, so leading zeros count.
    const QString wanted = Trim(text);
    return wanted.isEmpty() || row.userid.contains(wanted, Qt::CaseInsensitive) ||
           row.name.contains(wanted, Qt::CaseInsensitive);
}

} // namespace ExamMonitor
