// Opening a box file of arbitrary bytes through the store, as after a crash
// or with a file from elsewhere: the store either refuses it with Error or
// opens it, keeps what it can read, and the box stays usable and reopens
// with the same contents.
#include "fuzzsupport.h"
#include "models/error.h"
#include "models/lottocard.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "store/valuewriter.h"

#include <QDir>
#include <QFile>

using namespace ferovine;

namespace {

const QString BoxName = QStringLiteral("fuzzbox");

QByteArray snapshot(const Box &box, const AdapterTable &table)
{
    ValueWriter writer(table);
    const QList<BoxKey> keys = box.keys();
    const QList<Value> values = box.values();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        writer.write(Value(keys[i].toString()));
        writer.write(values[i]);
    }
    return writer.buffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (fuzz::quietLogging(), true);
    (void)ready;
    const QDir dir(fuzz::scratchDir().path());
    // Every run starts from the given bytes only.
    for (const QString &f : dir.entryList(QDir::Files))
        QFile::remove(dir.filePath(f));
    {
        QFile file(dir.filePath(BoxName + QLatin1String(BoxStore::FileExtension)));
        if (!file.open(QIODevice::WriteOnly))
            abort();
        file.write(fuzz::bytesOf(data, size));
    }

    BoxStore store;
    store.setDirectory(dir.path());
    registerRecordAdapters(store);
    const auto table = store.adapters();
    QByteArray before;
    try {
        auto box = store.open(BoxName);
        before = snapshot(*box, *table);
        if (box->fileLength() > qint64(size))
            fuzz::broken("valid length beyond the file");
        // The recovered box takes a write and keeps it.
        auto card = std::make_shared<LottoCard>(7, QStringLiteral("A"), QString(), CardState::New,
                                                QStringLiteral("Club"), std::nullopt, false);
        box->put(BoxKey(QStringLiteral("fuzz-written")), Value(card));
        before = snapshot(*box, *table);
        store.closeAll();
    } catch (const Error &) {
        store.closeAll();
        return 0;
    }
    // Reopening gives exactly what the box held when it was closed.
    try {
        auto box = store.open(BoxName);
        if (snapshot(*box, *table) != before)
            fuzz::broken("reopened box differs from the closed one");
        box->compact();
        store.closeAll();
        if (snapshot(*store.open(BoxName), *table) != before)
            fuzz::broken("compaction changed the contents");
        store.closeAll();
    } catch (const Error &) {
        fuzz::broken("a box the store wrote cannot be reopened");
    }
    return 0;
}
