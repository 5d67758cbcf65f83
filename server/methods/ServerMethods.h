#pragma once

#include "ServerClock.h"
#include "ServiceError.h"
#include "WireMessages.h"

#include <QCborValue>

namespace xumexam {

class ChangeResolver;
class Database;

// The methods the client calls by their dotted names ("TServerMethods1.GetServerTime").
class ServerMethods
{
public:
    ServerMethods(Database &database, ChangeResolver &resolver, ServerClock clock, QString clientVersion);

    bool call(const CallRequest &request, QCborValue *result, ServiceError *error);

private:
    bool getExamImage(const QCborArray &args, QCborValue *result, ServiceError *error);
    bool checkExamComKey(const QCborArray &args, QCborValue *result, ServiceError *error);
    bool saveExamPicture(const QCborArray &args, QCborValue *result, ServiceError *error);

    Database &m_database;
    ChangeResolver &m_resolver;
    ServerClock m_clock;
    QString m_clientVersion;
};

} // namespace xumexam
