#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TCM1;

// The two score lists the hand-in leaves on the workstation for the exam office, tab-separated,
// saved in the ANSI code page. The fill-in list compares key and answer in upper case but
// untrimmed, so it may mark wrong what the upload counts right.
namespace ScoreLists {

QString choiceName(const QString &userId, bool temporary = false);
QString fillName(const QString &userId, bool temporary = false);

QStringList choiceLines(const TCM1 &session, const QStringList &keys, const QStringList &answers,
                        const QList<double> &points);
// keys and answers as typed (TFillAns, SFillAns).
QStringList fillLines(const TCM1 &session, const QStringList &keys, const QStringList &answers,
                      const QList<double> &points);

} // namespace ScoreLists
