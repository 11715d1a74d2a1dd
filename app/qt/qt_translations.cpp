/*
 * Loads the qtbase catalogue for the default locale and hands it to the application.
 */
#include "app/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace mobconv {

void LoadQtTranslations(QCoreApplication& application) {
    // installTranslator takes no ownership, so the application is its parent and frees it.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace mobconv
