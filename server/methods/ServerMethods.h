#pragma once

#include "ServerClock.h"
#include "ServiceError.h"
#include "WireMessages.h"

#include <functional>
#include <QCborValue>

class QSqlDatabase;

class QSqlQuery;

namespace xumexam {

class ChangeResolver;
class Database;

// The methods the client calls by their dotted names ("TServerMethods1.GetServerTime").
class ExamRowCache;

class ServerMethods
{
public:
    // With a cache, pictures come from it while the exam stamp has not moved.
    ServerMethods(Database &database, ChangeResolver &resolver, ServerClock clock, QString clientVersion,
                  ExamRowCache *pictures = nullptr);

    bool call(const CallRequest &request, QCborValue *result, ServiceError *error);

private:
    using Handler = bool (ServerMethods::*)(const QCborArray &args, QCborValue *result, ServiceError *error);
    struct Method
    {
        int argumentCount;
        Handler handler;
    };
    static const Method *find(const QString &name);

    bool getServerTime(const QCborArray &args, QCborValue *result, ServiceError *error);
    bool getVersion(const QCborArray &args, QCborValue *result, ServiceError *error);
    bool checkExamComKey(const QCborArray &args, QCborValue *result, ServiceError *error);
    bool getExamImage(const QCborArray &args, QCborValue *result, ServiceError *error);
    bool saveExamPicture(const QCborArray &args, QCborValue *result, ServiceError *error);

    // Runs sql with one bound value in a read transaction and hands its first row to take (none:
    // an invalid query position); a lost connection is retried by the database.
    bool readFirstRow(const QString &sql, const QVariant &value,
                      const std::function<bool(const QSqlQuery &, bool found, QString *)> &take,
                      ServiceError *error);

    Database &m_database;
    ChangeResolver &m_resolver;
    ServerClock m_clock;
    QString m_clientVersion;
    ExamRowCache *m_pictures;
};

} // namespace xumexam
