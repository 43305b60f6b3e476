#pragma once

#include <QUrl>

namespace ferovine {

// The address of the application's root QML file.
QUrl mainQmlUrl();

} // namespace ferovine
