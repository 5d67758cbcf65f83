/*
 * Exercises RemoteConnection against silent, stopped, restarted and TLS servers, and the server
 * methods called over it. The plain tests need no server; the ServerConnectionTest ones get a
 * fresh one from RemoteFixture, along with a connection whose parameters already point at it. A
 * data set or a method client opens the connection by itself when it needs it, so failures have to
 * surface at each of those levels, within the timeouts, and with pending edits kept.
 */
#include "ClientVersion.h"
#include "LoopbackSocket.h"
#include "RemoteFixture.h"
#include "TestCertificate.h"
#include "TServerMethods1Client.h"

#include <QElapsedTimer>

using namespace xumexam;
using namespace xumexam::test;

namespace {

TEST(RemoteConnectionTest, ParamsAreNameValueLinesWithDefaults)
{
    RemoteConnection connection;
    EXPECT_EQ(connection.hostName(), QStringLiteral("localhost"));
    EXPECT_EQ(connection.port(), 211);
    connection.params() << QStringLiteral("CommunicationProtocol=tcp/ip")
                        << QStringLiteral("hostname = 10.0.0.5") << QStringLiteral("Port=2211");
    EXPECT_EQ(connection.paramValue(QStringLiteral("HOSTNAME")), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(connection.hostName(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(connection.port(), 2211);
    EXPECT_TRUE(connection.paramValue(QStringLiteral("DSAuthUser")).isEmpty());
}

TEST(RemoteConnectionTest, AServerThatIsNotThereFailsWithinTheTimeout)
{
    // The two cases fail differently: a closed port refuses the connection, while a silent
    // listener lets it be made and then never answers, so only a timeout ends the wait.
    for (const bool listening : {false, true}) {
        SCOPED_TRACE(listening ? "a silent listener" : "a closed port");
        LoopbackSocket socket(listening);
        RemoteConnection connection;
        connection.params() << QStringLiteral("HostName=127.0.0.1")
                            << QStringLiteral("port=%1").arg(socket.port());
        connection.setTimeouts(500, 500);
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_FALSE(connection.setConnected(true));
        EXPECT_FALSE(connection.isConnected());
        EXPECT_FALSE(connection.lastError().isEmpty());

        // The data set and the method client each try the dead connection again and must report
        // the failure on their own.
        ClientDataSet users(QStringLiteral("CDSExamUser"), QStringLiteral("ExamUserProvider"));
        users.setConnection(&connection);
        users.setCommandText(QStringLiteral("Select * from ExamUser"));
        EXPECT_FALSE(users.open());
        EXPECT_FALSE(users.lastError().isEmpty());
        // Starts as true, so the false below proves that the failed call wrote to it.
        bool ok = true;
        TServerMethods1Client(&connection).GetServerTime(QDateTime::currentDateTime(), &ok);
        EXPECT_FALSE(ok);
        // Covers all three attempts. If each used up both 500 ms timeouts they would take 3000 ms,
        // which leaves a second to spare.
        EXPECT_LT(elapsed.elapsed(), 4000);
    }
}

class ServerConnectionTest : public RemoteFixture
{
};

TEST_P(ServerConnectionTest, AStoppedServerGivesAnErrorInTimeAndReopeningChoosesTheServerAgain)
{
    insertRows("ExamUserProvider", {row({{"userid", "u1"}})});
    int beforeConnectRuns = 0;
    // The hook replaces the whole parameter list and asks the server for its port at the moment of
    // connecting, so a restart on another port is followed without further setup.
    connection.beforeConnect = [&](RemoteConnection &c) {
        ++beforeConnectRuns;
        c.params() =
            QStringList{QStringLiteral("HostName=127.0.0.1"), QStringLiteral("port=%1").arg(server->port())};
    };
    connection.setTimeouts(1000, 2000);
    auto users = openDataSet("ExamUserProvider", QStringLiteral("Select * from ExamUser"));
    EXPECT_TRUE(connection.isConnected());
    // openDataSet made the connection; nothing here opened it explicitly, and the hook ran once
    // for it.
    EXPECT_EQ(beforeConnectRuns, 1);
    users->edit();
    users->setValue(QStringLiteral("username"), QStringLiteral("甲"));
    users->post();

    server->stop();
    QElapsedTimer elapsed;
    elapsed.start();
    // With the server gone the result is -1, not a count of failed rows. The posted edit must
    // survive: it is still the one pending change and can be sent again later.
    EXPECT_EQ(users->applyUpdates(0), -1);
    EXPECT_FALSE(users->lastError().isEmpty());
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(users->changeCount(), 1);
    EXPECT_EQ(users->text(QStringLiteral("username")), QStringLiteral("甲"));

    // The server comes back on another port; the hook finds it.
    QString error;
    ASSERT_TRUE(server->start({}, &error)) << error.toStdString();
    // A wire client is tied to the port it was made with, so the restarted server needs a new one
    // before serverTexts can read from it.
    client = std::make_unique<WireTestClient>(server->port());
    // No reconnect is asked for: applyUpdates finds the connection down, opens it again through
    // the hook, and sends the edit kept from before the stop.
    EXPECT_EQ(users->applyUpdates(0), 0) << users->lastError().toStdString();
    EXPECT_EQ(beforeConnectRuns, 2);
    EXPECT_EQ(serverTexts("ExamUserProvider", QStringLiteral("Select * from ExamUser"), "username"),
              QStringList{"甲"});
    connection.close();
    EXPECT_TRUE(connection.setConnected(true));
    EXPECT_EQ(beforeConnectRuns, 3);
}

// One machine plays many workstations, each from an address of its own.
TEST_P(ServerConnectionTest, ALocalAddressIsWhereTheConnectionComesFrom)
{
    // Hides the fixture's connection and, unlike it, is given no service key. Its open of ExamUser
    // is expected to fail, but the server has been reached by then, and that is all this test
    // needs.
    RemoteConnection connection;
    connection.params() << QStringLiteral("HostName=127.0.0.1")
                        << QStringLiteral("port=%1").arg(server->port())
                        << QStringLiteral("LocalAddress=127.0.0.5");
    ASSERT_TRUE(connection.setConnected(true)) << connection.lastError().toStdString();
    ClientDataSet users(QStringLiteral("CDSExamUser"), QStringLiteral("ExamUserProvider"));
    users.setConnection(&connection);
    users.setCommandText(QStringLiteral("Select * from ExamUser"));
    EXPECT_FALSE(users.open());
    // The output is searched after the stop, when the server can add nothing more to it.
    server->stop();
    EXPECT_TRUE(server->output().contains(QLatin1String("address=127.0.0.5")))
        << server->output().toStdString();
}

TEST_P(ServerConnectionTest, ServerMethodsAnswerByTheirDottedNames)
{
    TServerMethods1Client methods(&connection);
    bool ok = false;
    const QDateTime serverTime = methods.GetServerTime(QDateTime::currentDateTime(), &ok);
    ASSERT_TRUE(ok) << methods.lastError().toStdString();
    EXPECT_LT(qAbs(serverTime.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(methods.GetVersion(ClientVersion, &ok), ClientVersion);
    EXPECT_TRUE(ok);

    insertRows("XumexamidProvider", {row({{"ExamComKey", 654321}}), row({{"ExamComKey", 654321}})});
    // The answer is the number of rows holding the key, so two equal rows give 2. An empty key
    // gives 0 and is still a successful call.
    EXPECT_EQ(methods.CheckExamComKey(QStringLiteral("654321"), &ok), 2);
    EXPECT_EQ(methods.CheckExamComKey(QString(), &ok), 0);
    EXPECT_TRUE(ok);

    // A picture stored through the picture data set's packet, then fetched by its id.
    auto images = openDataSet("ExamImageProvider", QStringLiteral("Select * from ExamImage where (id = -1)"));
    // The length is given because of the zero byte: without it the array would end after "BM". Two
    // letters, two control bytes and the seven letters of "picture" make 11.
    const QByteArray picture("BM\x00\x01picture", 11);
    images->append();
    images->setValue(QStringLiteral("image"), picture);
    images->setValue(QStringLiteral("imagecode"), 4711);
    images->post();
    // The appended row travels as the data set's delta in the method call; applyUpdates is not
    // used for it.
    EXPECT_TRUE(methods.SaveExamPicture(images->delta(), &ok));
    EXPECT_TRUE(ok) << methods.lastError().toStdString();
    const QStringList ids = serverTexts("ExamImageProvider", QStringLiteral("Select * from ExamImage"), "id");
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(methods.GetExamimageid(ids[0].toInt(), &ok), picture);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(methods.GetExamimageid(ids[0].toInt() + 1, &ok).isEmpty());
    EXPECT_TRUE(ok); // no picture is not an error

    QCborValue result;
    // An unknown method must fail with its name in the error, and the next successful call must
    // clear that error again.
    EXPECT_FALSE(methods.call(QStringLiteral("TServerMethods1.NoSuchMethod"), {}, &result));
    EXPECT_TRUE(methods.lastError().contains(QStringLiteral("NoSuchMethod")));
    methods.GetVersion(ClientVersion, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(methods.lastError().isEmpty());
}

// A server with the campus's certificate: reached only when the CA file vouches for it.
TEST_P(ServerConnectionTest, TlsNeedsACertificateTheCaFileVerifies)
{
    // Declared before the TLS server and so destroyed after it: the certificate and key files
    // exist for as long as the server runs.
    QTemporaryDir folder;
    const QString certificate = folder.filePath(QStringLiteral("server.pem"));
    const QString key = folder.filePath(QStringLiteral("server.key"));
    const QString stranger = folder.filePath(QStringLiteral("other.pem"));
    QString error;
    ASSERT_TRUE(makeTestCertificate(certificate, key, &error)) << error.toStdString();
    // A valid certificate from the same helper, but not the one the server presents.
    ASSERT_TRUE(makeTestCertificate(stranger, folder.filePath(QStringLiteral("other.key")), &error));
    TestServer tls(GetParam());
    ASSERT_TRUE(tls.start({"--tls-cert", certificate, "--tls-key", key}, &error)) << error.toStdString();

    // Each try uses a new connection, so nothing carries over from the one before. The error is
    // copied before GetVersion is called and so tells how the connecting went.
    const auto reach = [&](const QString &caFile, QString *problem) {
        RemoteConnection connection;
        connection.params() << QStringLiteral("HostName=127.0.0.1")
                            << QStringLiteral("port=%1").arg(tls.port());
        if (!caFile.isEmpty())
            connection.params() << QStringLiteral("CaFile=") + caFile;
        connection.setTimeouts(2000, 2000);
        const bool connected = connection.setConnected(true);
        *problem = connection.lastError();
        return connected && !TServerMethods1Client(&connection).GetVersion(ClientVersion).isEmpty();
    };
    QString problem;
    EXPECT_TRUE(reach(certificate, &problem)) << problem.toStdString();
    EXPECT_FALSE(reach(stranger, &problem));
    EXPECT_TRUE(problem.contains(QLatin1String("cannot be verified"))) << problem.toStdString();
    // Leaving the CaFile out does not switch verification off; the TLS server stays out of reach.
    EXPECT_FALSE(reach(QString(), &problem));
}

XUMEXAM_ON_BOTH_BACKENDS(ServerConnectionTest);

} // namespace
