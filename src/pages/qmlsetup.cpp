/*
 * Gives the main page's address and prepares an engine with the import path, fonts and toolkit
 * texts.
 */
#include "qmlsetup.h"

#include "fonts.h"
#include "toolkittexts.h"

#include <QQmlEngine>

namespace ferovine {

QUrl mainQmlUrl()
{
    return QUrl(QStringLiteral("qrc:/Ferovine/qml/Main.qml"));
}

void prepareQmlEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    loadBundledFonts();
    installToolkitTexts();
}

} // namespace ferovine
