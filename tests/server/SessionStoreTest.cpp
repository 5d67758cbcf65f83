#include "SessionStore.h"
#include "ServerFixture.h"
#include "ServersDatabase.h"

using namespace xumexam;
using namespace xumexam::test;

namespace {

// Two servers' session stores on one database, on a clock the test moves.
class SessionStoreTest : public ServerFixture
{
protected:
    bool isOpen(SessionStore &store, const QString &token)
    {
        Session session;
        QString problem;
        EXPECT_TRUE(store.find(token, &session, &problem)) << problem.toStdString();
        return session.isOpen();
    }

    QDateTime now = QDateTime::currentDateTime();
    SessionStore::Clock clock = [this] { return now; };
};

TEST_P(SessionStoreTest, UsesAreWrittenTogetherAndAnEndedSessionStaysEndedOnEveryServer)
{
    const auto databaseA = serversDatabase(*server);
    const auto databaseB = serversDatabase(*server);
    SessionStore a(*databaseA, 300, clock);
    SessionStore b(*databaseB, 300, clock);
    Session session;
    QString problem;
    ASSERT_TRUE(a.open({}, QStringLiteral("4100001"), 1, 0, &session, &problem)) << problem.toStdString();

    // A use marked on one server keeps the session open there at once, and on the other once written.
    now = now.addSecs(200);
    ASSERT_TRUE(isOpen(a, session.token));
    now = now.addSecs(200);
    EXPECT_TRUE(isOpen(a, session.token));
    ASSERT_TRUE(a.writeTouches(&problem)) << problem.toStdString();
    EXPECT_TRUE(isOpen(b, session.token));

    // Ended on one server while the other still has a use to write: ended on both.
    now = now.addSecs(90);
    ASSERT_TRUE(isOpen(a, session.token));
    ASSERT_TRUE(b.end(session.token, &problem)) << problem.toStdString();
    ASSERT_TRUE(a.writeTouches(&problem)) << problem.toStdString();
    EXPECT_FALSE(isOpen(a, session.token));
    EXPECT_FALSE(isOpen(b, session.token));

    // Unused for longer than the idle time, unmarked anywhere: ended.
    ASSERT_TRUE(b.open({}, QStringLiteral("4100002"), 1, 0, &session, &problem)) << problem.toStdString();
    now = now.addSecs(301);
    EXPECT_FALSE(isOpen(a, session.token));
    EXPECT_FALSE(isOpen(b, session.token));
}

} // namespace

XUMEXAM_ON_BOTH_BACKENDS(SessionStoreTest);
