#pragma once

#include <QByteArray>
#include <QString>

namespace xumexam {

// A document file replaced whole: written beside and renamed, so a failure leaves the old one.
namespace DocumentFile {

bool save(const QString &path, const QByteArray &content, QString *error);

} // namespace DocumentFile

} // namespace xumexam
