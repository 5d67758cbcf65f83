/*
 * Turns typed calls into CBOR argument arrays, posts them to "/call" through the RemoteConnection
 * and converts the decoded result back to Qt types. The typed methods share one path: callMethod
 * completes the name, call sends and decodes. Arguments travel by position, so their order is part
 * of each call.
 */
#include "TServerMethods1Client.h"

#include "RemoteConnection.h"
#include "WireValue.h"

#include <QCborMap>

namespace xumexam {

// The connection is borrowed and must outlive this object; with null, call fails with a message.
TServerMethods1Client::TServerMethods1Client(RemoteConnection *connection) : m_connection(connection) {}

bool TServerMethods1Client::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

// Clears the previous error first, so lastError speaks of the latest call. Use result only after
// true.
bool TServerMethods1Client::call(const QString &method, const QCborArray &args, QCborValue *result)
{
    m_lastError.clear();
    if (!m_connection)
        return fail(QStringLiteral("%1: no connection").arg(method));
    QByteArray body;
    QString problem;
    if (m_connection->post("/call", wire::encode(CallRequest{method, args}), &body, &problem) != 200)
        return fail(QStringLiteral("%1: %2").arg(method, problem));
    if (!wire::decodeCallResult(body, result, &problem))
        return fail(QStringLiteral("%1: %2").arg(method, problem));
    return true;
}

// "GetVersion" goes out as "TServerMethods1.GetVersion". A failure returns an undefined value,
// which the typed methods convert to false, 0 or empty.
QCborValue TServerMethods1Client::callMethod(const char *name, const QCborArray &args, bool *ok)
{
    QCborValue result;
    const bool called = call(QStringLiteral("TServerMethods1.") + QLatin1String(name), args, &result);
    if (ok)
        *ok = called;
    return called ? result : QCborValue();
}

QDateTime TServerMethods1Client::GetServerTime(const QDateTime &value, bool *ok)
{
    return fromCbor(callMethod("GetServerTime", {toCbor(value)}, ok)).toDateTime();
}

QString TServerMethods1Client::GetVersion(const QString &aVersion, bool *ok)
{
    return callMethod("GetVersion", {aVersion}, ok).toString();
}

int TServerMethods1Client::CheckExamComKey(const QString &key, bool *ok)
{
    // 0 also results from a failed call or a result that is no number.
    return int(callMethod("CheckExamComKey", {key}, ok).toInteger());
}

QByteArray TServerMethods1Client::GetExamimageid(int imageid, bool *ok)
{
    return callMethod("GetExamimageid", {imageid}, ok).toByteArray();
}

bool TServerMethods1Client::SaveExamPicture(const QVector<Change> &examImageDelta, bool *ok)
{
    return callMethod("SaveExamPicture", {wire::changesToCbor(examImageDelta)}, ok).toBool();
}

bool TServerMethods1Client::EndSession(bool *ok)
{
    // The session is forgotten only after the call, which still needs its token, and even when the
    // call failed.
    const bool ended = callMethod("EndSession", {}, ok).toBool();
    if (m_connection)
        m_connection->forgetSession();
    return ended;
}

QString TServerMethods1Client::MailNewPassword(const QString &address, bool *sent, bool *ok)
{
    // One map carries both answers. After a failure the lookups find nothing, leaving *sent false
    // and the address empty; sent must not be null.
    const QCborValue result = callMethod("MailNewPassword", {address}, ok);
    *sent = result[QLatin1String("sent")].toBool();
    return result[QLatin1String("address")].toString();
}

bool TServerMethods1Client::MailPracticePaper(const QString &course, const QString &type,
                                              const QString &fileName, const QByteArray &paper,
                                              const QString &address, bool *ok)
{
    return callMethod("MailPracticePaper", {course, type, fileName, paper, address}, ok).toBool();
}

bool TServerMethods1Client::HandIn(int examid, const QCborMap &choices, const QCborMap &blanks, bool *ok)
{
    return callMethod("HandIn", {examid, choices, blanks}, ok).toBool();
}

// False means a wrong answer or a failed call; ok tells them apart.
bool TServerMethods1Client::CheckProctorPassword(const QString &answer, bool *ok)
{
    return callMethod("CheckProctorPassword", {answer}, ok).toBool();
}

bool TServerMethods1Client::CheckStaffCode(const QString &answer, bool *ok)
{
    return callMethod("CheckStaffCode", {answer}, ok).toBool();
}

} // namespace xumexam
