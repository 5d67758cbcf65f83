#pragma once

#include "ServerClock.h"
#include "ServiceError.h"
#include "WireMessages.h"

#include <QCborValue>

class QSqlDatabase;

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

    bool connection(QSqlDatabase *db, ServiceError *error);

    Database &m_database;
    ChangeResolver &m_resolver;
    ServerClock m_clock;
    QString m_clientVersion;
    ExamRowCache *m_pictures;
};

} // namespace xumexam
