#pragma once

#include "ClientDataSet.h"
#include "RemoteConnection.h"
#include "ServerFixture.h"
#include "TestRows.h"

namespace xumexam::test {

// A fresh server per test and a connection to it; the wire client seeds and checks the server
// independently of the classes under test.
class RemoteFixture : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection.params() << QStringLiteral("HostName=127.0.0.1")
                            << QStringLiteral("port=%1").arg(server->port());
        // The data access is tested on statements of every kind, not only the forms' own.
        connection.setServiceKey(QString::fromLatin1(TestServer::ServiceKey));
    }

    std::unique_ptr<ClientDataSet> openDataSet(const char *provider, const QString &command,
                                               const QVector<Param> &params = {})
    {
        auto dataSet =
            std::make_unique<ClientDataSet>(QStringLiteral("CDSTest"), QString::fromLatin1(provider));
        dataSet->setConnection(&connection);
        dataSet->setCommandText(command);
        for (const Param &p : params)
            dataSet->setParam(p.name, p.value);
        EXPECT_TRUE(dataSet->open()) << dataSet->lastError().toStdString();
        return dataSet;
    }

    // The values of one field over the visible rows, trimmed.
    static QStringList column(const ClientDataSet &dataSet, const char *field)
    {
        QStringList out;
        const int index = dataSet.fieldIndex(QString::fromLatin1(field));
        for (int row = 0; row < dataSet.recordCount(); ++row)
            out << dataSet.valueAt(row, index).toString().trimmed();
        return out;
    }

    RemoteConnection connection;
};

} // namespace xumexam::test
