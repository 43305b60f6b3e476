#pragma once

#include <QUrl>

class QQmlEngine;

namespace ferovine {

// The address of the application's root QML file.
QUrl mainQmlUrl();

// Makes the module "Ferovine" importable from every file of the engine.
// The application and the GUI tests prepare their engines with it.
void prepareQmlEngine(QQmlEngine &engine);

} // namespace ferovine
