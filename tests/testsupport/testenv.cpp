/*
 * Gives a test process a home of its own: one temporary root, made on first use, with HOME and the
 * XDG folders created under it and exported as environment variables. isolateEnvironment has to
 * run before documentsDir, whose path is resolved from that environment.
 */
#include "testenv.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

namespace ferovine::test {

namespace {
QTemporaryDir *root()
{
    // Lives until the process ends; removed by its destructor at exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/ferovine-test-XXXXXX"));
    return &dir;
}
} // namespace

QString isolateEnvironment()
{
    const QString base = root()->path();
    const auto set = [&](const char *name, const QString &sub) {
        const QString path = base + sub;
        QDir().mkpath(path);
        qputenv(name, path.toUtf8());
    };
    set("HOME", QString());
    set("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    set("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    set("XDG_CACHE_HOME", QStringLiteral("/.cache"));
    set("XDG_RUNTIME_DIR", QStringLiteral("/.runtime"));
    // The XDG convention wants this folder at mode 0700, and Qt warns about a runtime folder with
    // other permissions.
    QFile::setPermissions(base + QStringLiteral("/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(base + QStringLiteral("/Documents"));
    QStandardPaths::setTestModeEnabled(true);
    return base;
}

QString documentsDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(dir);
    return dir;
}

} // namespace ferovine::test
