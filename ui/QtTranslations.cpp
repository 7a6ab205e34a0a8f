#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void TranslateQtTexts(const QString& language) {
    // One translator for the whole run, owned by the application; reloaded when the game's
    // language changes with a rescan.
    static QTranslator* translator = nullptr;
    if (translator == nullptr)
        translator = new QTranslator(QCoreApplication::instance());
    QCoreApplication::removeTranslator(translator);
    if (language == QLatin1String("frt") &&
        translator->load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
