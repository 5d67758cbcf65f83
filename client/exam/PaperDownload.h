#pragma once

#include "UseCaseContext.h"

#include <functional>
#include <QString>

// The pictures of the chosen exam's paper, fetched before the session so that it never waits for
// the server to show one: the multiple-choice pictures of the exam and those its items name.
// Each is saved as "<id>.bmp" in the working folder, where the session looks for it, and copied
// into the candidate's folder "xumexamfile/<Examid>/<UserID>".
class PaperDownload
{
public:
    // After each picture: how many are done of how many.
    using Progress = std::function<void(int done, int total)>;

    explicit PaperDownload(UseCaseContext context) : m_context(context) {}

    // A picture that cannot be fetched is skipped. False when the candidate's folder cannot be
    // made or the pictures cannot be listed.
    bool download(const Progress &progress);
    // Empty when the ids make no safe folder name.
    QString candidateFolder() const;

private:
    UseCaseContext m_context;
};
