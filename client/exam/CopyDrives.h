#pragma once

#include "UseCaseContext.h"

#include <QByteArray>
#include <QString>

// The files an attempt keeps twice: in the working folder and in the candidate's copy folder
// ("xumexamfile/<Examid>/<UserID>" at the root) of every drive marked in CM1->SaveArray. A drive
// that fails is unmarked and the drives are probed again; the exam goes on either way.
class CopyDrives
{
public:
    explicit CopyDrives(UseCaseContext context) : m_context(context) {}

    // Writes bytes under name in the working folder and copies them to every marked drive.
    // False when the working folder's file could not be written (the copies are tried anyway).
    bool write(const QString &name, const QByteArray &bytes);
    // The copy folder of a drive root ("E:\"), made with its parents; empty when it cannot be.
    QString copyFolder(const QString &root) const;

private:
    bool copyTo(int drive, const QString &name, const QByteArray &bytes);

    UseCaseContext m_context;
};
