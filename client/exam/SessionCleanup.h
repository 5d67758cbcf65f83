#pragma once

#include <array>
#include <QStringList>

namespace xumexam {
class WorkingFolder;
}

// What the session leaves behind when it closes: the pictures it fetched for the fill-in and
// essay parts and the documents of earlier runs. The item pictures of the download stay.
namespace SessionCleanup {

// The names removed; picture ids are indexes 1 to 50, 0 for none.
QStringList fileNames(const std::array<int, 51> &fillPictures, const std::array<int, 51> &essayPictures);
// Removes each of names that is there; a file that cannot be removed stays.
void removeFiles(const xumexam::WorkingFolder &folder, const QStringList &names);

} // namespace SessionCleanup
