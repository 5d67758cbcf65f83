#pragma once

#include <QString>

namespace xumexam::bench {

struct CampusExam;

// The failover drill: two servers in front of a PostgreSQL primary with its standby (the
// cluster script's layout), candidates answering on both. One server is killed, then the primary
// node; the candidates must carry on and every answer the server acknowledged must be stored.
struct FailoverDrill
{
    QString serverBinary;
    QString database; // the multi-host connection string of the cluster
    QString clusterScript;
    QString clusterDir;
    QString folder;
    QString serviceKeyFile;
    int candidates = 200;

    int run() const;
};

// The candidates' side: count candidates from firstUserid at one workstation process each on a
// thread, on host:port with standby as the other server, answering until "go", then handing in.
int campusCandidates(const CampusExam &exam, const QString &host, int port, const QString &standby,
                     const QString &folder, int firstUserid, int count);

} // namespace xumexam::bench
