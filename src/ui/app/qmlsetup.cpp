#include "ui/app/qmlsetup.h"

#include "ui/app/fonts.h"
#include "ui/app/toolkittexts.h"

#include <QQmlEngine>

namespace ferovine {

QUrl mainQmlUrl()
{
    return QUrl(QStringLiteral("qrc:/Ferovine/app/Main.qml"));
}

void prepareQmlEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    loadBundledFonts();
    installToolkitTexts();
}

} // namespace ferovine
