#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace xumexam {

// Qt's own texts (the buttons of message and input boxes, the file and print dialogs, the
// calendars' month and day names) in Traditional Chinese, whatever the machine's locale, as the
// rest of the interface speaks. False when the installation lacks the catalogue: the texts then
// stay Qt's English ones.
inline bool installQtChineseTexts()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
    static QTranslator translator;
    if (translator.isEmpty() &&
        !translator.load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

} // namespace xumexam
