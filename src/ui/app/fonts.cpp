/*
 * Registers the four bundled font files from the resources on the first call and gives that first
 * result to later calls.
 */
#include "ui/app/fonts.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <QStringList>

namespace ferovine {

namespace {
Q_LOGGING_CATEGORY(lcUi, "ferovine.ui")
} // namespace

bool loadBundledFonts()
{
    // The static initialiser runs once, even with concurrent callers.
    static const bool loaded = [] {
        bool ok = true;
        const QStringList files{
            QStringLiteral("Roboto-Regular.ttf"), QStringLiteral("Roboto-Medium.ttf"),
            QStringLiteral("Roboto-Bold.ttf"), QStringLiteral("MaterialIcons-Regular.ttf")};
        for (const QString &file : files) {
            const QString path = QStringLiteral(":/Ferovine/fonts/") + file;
            if (QFontDatabase::addApplicationFont(path) < 0) {
                qCWarning(lcUi) << "Cannot load the font" << path;
                // One failed font makes the result false, but the others are still loaded.
                ok = false;
            }
        }
        return ok;
    }();
    return loaded;
}

} // namespace ferovine
