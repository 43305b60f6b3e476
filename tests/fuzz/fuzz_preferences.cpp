// Preferences loading from arbitrary text, as a file edited by hand: loading
// never fails, every read gives a value of the asked type or nothing, and a
// write afterwards is saved and read back.
#include "fuzzsupport.h"
#include "evening/settings.h"
#include "shell/preferences.h"

#include <QDir>
#include <QFile>

using namespace ferovine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (fuzz::quietLogging(), true);
    (void)ready;
    const QDir dir(fuzz::scratchDir().path());
    for (const QString &f : dir.entryList(QDir::Files))
        QFile::remove(dir.filePath(f));
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            abort();
        file.write(fuzz::bytesOf(data, size));
    }

    Preferences prefs(path);
    for (const QString &key : prefs.keys()) {
        if (!prefs.contains(key))
            fuzz::broken("listed key not contained");
        (void)prefs.getBool(key);
        (void)prefs.getString(key);
        (void)prefs.getDouble(key);
        (void)prefs.getStringList(key);
    }
    (void)prefs.getStringList(PrefKey::partnersLogoPathList);
    (void)prefs.getDouble(PrefKey::defaultCardPrice);

    prefs.setString(PrefKey::companyName, QStringLiteral("Club des fêtes"));
    Preferences reread(path);
    if (reread.getString(PrefKey::companyName) != QStringLiteral("Club des fêtes"))
        fuzz::broken("a write after loading is not kept");
    return 0;
}
