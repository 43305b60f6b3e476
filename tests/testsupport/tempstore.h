#pragma once

#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace ferovine::test {

// The records of `boxName` in the folder `dir` as its file holds them: a copy
// of the file, read by a fresh store (the service under test may keep the
// box open).
template <class T> QList<std::shared_ptr<T>> recordsOnDisk(const QString &dir, const char *boxName)
{
    QTemporaryDir copy;
    const QString file = QString::fromLatin1(boxName) + QLatin1String(BoxStore::FileExtension);
    QFile::copy(QDir(dir).filePath(file), QDir(copy.path()).filePath(file));
    BoxStore store;
    store.setDirectory(copy.path());
    registerRecordAdapters(store);
    auto records = store.open(QString::fromLatin1(boxName))->valuesOf<T>();
    store.closeAll();
    return records;
}

// A box store on a private temporary folder, with the record adapters, for
// the tests of the services: seed a box, then read what its file holds.
class TempStore {
public:
    TempStore()
    {
        m_store.setDirectory(m_dir.path());
        registerRecordAdapters(m_store);
    }
    ~TempStore() { m_store.closeAll(); }
    TempStore(const TempStore &) = delete;
    TempStore &operator=(const TempStore &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString dir() const { return m_dir.path(); }
    BoxStore &store() { return m_store; }

    // Writes `records` into `boxName` under their ids, then closes every box.
    template <class T> void seed(const char *boxName, const QList<std::shared_ptr<T>> &records)
    {
        auto box = m_store.open(QString::fromLatin1(boxName));
        for (const auto &r : records)
            box->put(BoxKey(r->id), Value(r));
        m_store.closeAll();
    }

    // The records of `boxName` as its file holds them: a copy of the file,
    // read by a fresh store (the service under test may keep the box open).
    template <class T> QList<std::shared_ptr<T>> onDisk(const char *boxName) const
    {
        return recordsOnDisk<T>(m_dir.path(), boxName);
    }

private:
    QTemporaryDir m_dir;
    BoxStore m_store;
};

} // namespace ferovine::test
