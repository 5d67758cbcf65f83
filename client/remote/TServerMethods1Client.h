#pragma once

#include "WireMessages.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QString>

namespace xumexam {

class RemoteConnection;

// The server's published methods, each called by its dotted name "TServerMethods1.<Name>".
// Only marshals: a failed call gives ok = false (when asked) and lastError(), never a throw.
class TServerMethods1Client
{
public:
    explicit TServerMethods1Client(RemoteConnection *connection);

    QDateTime GetServerTime(const QDateTime &value, bool *ok = nullptr);
    QString GetVersion(const QString &aVersion, bool *ok = nullptr);
    int CheckExamComKey(const QString &key, bool *ok = nullptr);
    // Empty with ok = true when the server has no picture of that id.
    QByteArray GetExamimageid(int imageid, bool *ok = nullptr);
    // The change packet of the picture data set (ClientDataSet::delta()).
    bool SaveExamPicture(const QVector<Change> &examImageDelta, bool *ok = nullptr);
    // Ends the connection's server session.
    bool EndSession(bool *ok = nullptr);
    // The server compares the proctor password and the staff codes; a right proctor password
    // gives the session the exam office's rights for its candidate.
    bool CheckProctorPassword(const QString &answer, bool *ok = nullptr);
    bool CheckStaffCode(const QString &answer, bool *ok = nullptr);
    // The server draws the reset session user's new password and mails it, to the stored address
    // or, when the user has none, to the one given; the address it went to, empty when there was
    // none. *sent says whether the mail went out.
    QString MailNewPassword(const QString &address, bool *sent, bool *ok = nullptr);
    // Freezes a student's answers on the server at the hand-in (choices by item id, the blanks'
    // answer lines by blank number); only then does the server give the exam's keys.
    bool HandIn(int examid, const QCborMap &choices, const QCborMap &blanks, bool *ok = nullptr);
    // The server mails the checked practice paper to the session user's stored address (the one
    // given is stored first when the user has none); whether it went out.
    bool MailPracticePaper(const QString &course, const QString &type, const QString &fileName,
                           const QByteArray &paper, const QString &address, bool *ok = nullptr);

    // Any method by its dotted name; false with lastError() when it failed.
    bool call(const QString &method, const QCborArray &args, QCborValue *result);
    QString lastError() const { return m_lastError; }

private:
    QCborValue callMethod(const char *name, const QCborArray &args, bool *ok);
    bool fail(const QString &message);

    RemoteConnection *m_connection;
    QString m_lastError;
};

} // namespace xumexam
