/*
 * Gives the root QML page's address among the application's built-in resources.
 */
#include "ui/app/qmlsetup.h"


namespace ferovine {

QUrl mainQmlUrl()
{
    return QUrl(QStringLiteral("qrc:/Ferovine/app/Main.qml"));
}

} // namespace ferovine
