#pragma once

#include "Backend.h"
#include "WireMessages.h"

#include <mutex>
#include <QCache>
#include <QSqlDatabase>

namespace xumexam {

struct TableDef;

// The rows of the exams being sat: every candidate of an exam reads the same items in one of 30
// orders, the same pictures, blanks and essay questions, and none of them changes while the exam
// runs. The server keeps such replies, encoded, and serves them again while the database's
// exam stamp is the one they were read at. Every write to those tables, by any server or tool,
// moves the stamp in the writing transaction (triggers), so a server never serves rows another
// server has changed: it reads the stamp before each reply it keeps or serves.
class ExamRowCache
{
public:
    // byteLimit: what the kept replies may take together; 0 keeps none.
    explicit ExamRowCache(qint64 byteLimit);

    // The stamp table and the triggers on the exam tables, created where missing.
    static bool install(QSqlDatabase &db, Backend backend, QString *problem);
    // The current stamp; false when the database fails.
    static bool readStamp(QSqlDatabase &db, qint64 *stamp, QString *problem);
    // Whether a query over table may be kept: it reads only the exam tables, and not in random order.
    static bool holds(const TableDef &table, const QString &command);

    bool enabled() const { return m_byteLimit > 0; }
    static QByteArray key(const TableDef &table, const QString &sql, const QVariantList &values);
    // The reply kept for key at stamp, with its encoding; false when there is none.
    bool find(const QByteArray &key, qint64 stamp, OpenReply *reply, QByteArray *encoded);
    void keep(const QByteArray &key, qint64 stamp, const OpenReply &reply, const QByteArray &encoded);

    // The picture bytes of id kept at stamp (null when the row has none); false when not kept.
    bool findPicture(qint64 id, qint64 stamp, QByteArray *bytes);
    void keepPicture(qint64 id, qint64 stamp, const QByteArray &bytes);

private:
    struct Entry
    {
        qint64 stamp = 0;
        OpenReply reply;
        QByteArray encoded;
    };

    const qint64 m_byteLimit;
    std::mutex m_lock;
    QCache<QByteArray, Entry> m_entries;
};

} // namespace xumexam
