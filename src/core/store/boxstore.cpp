/*
 * Keeps at most one table entry per lower-case box name and coordinates threads that open, close
 * or delete boxes. A name moves from the opening table to the open table under one mutex, which is
 * released while a box loads or closes so that other names are not held up. Threads that ask for a
 * box being loaded wait on a shared future. The state is held by shared pointer and handed to each
 * box, so it lives as long as the store or a box still refers to it.
 */
#include "boxstore.h"

#include "fileio.h"
#include "models/error.h"

#include <QDir>

namespace ferovine {

namespace {

// The name becomes part of file paths, so separators and the two directory names are refused. Both
// kinds of slash are refused on every system.
void checkName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1StringView(".") || name == QLatin1StringView("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)))
        throw Error(QStringLiteral("Invalid box name: \"%1\".").arg(name));
}

} // namespace

void throwBoxInUse(const QString &name)
{
    throw Error(QStringLiteral("Box \"%1\" is already open in another program.").arg(name));
}

BoxStore::BoxStore()
    : m_state(std::make_shared<BoxStoreState>()), m_registry(std::make_shared<AdapterRegistry>())
{
}

BoxStore::~BoxStore() { closeAll(); }

void BoxStore::setDirectory(const QString &dir)
{
    std::lock_guard lock(m_state->mutex);
    m_state->directory = dir;
}

QString BoxStore::directory() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->directory;
}

// Call with the state's mutex held. It does not lock by itself, because std::mutex cannot be
// locked twice by the same thread.
QString BoxStore::checkedDirectory() const
{
    if (m_state->directory.isEmpty())
        throw Error(QStringLiteral("The box store has no directory: call setDirectory() first."));
    return m_state->directory;
}

void BoxStore::registerAdapter(std::shared_ptr<const TypeAdapter> adapter)
{
    m_registry->add(std::move(adapter));
}

std::shared_ptr<const AdapterTable> BoxStore::adapters() const { return m_registry->table(); }

QString BoxStore::normalizedName(const QString &name)
{
    // toLower covers A to Z and the accented capitals of Latin-1 (À to Þ).
    return name.toLower();
}

QString BoxStore::boxFilePath(const QString &name) const
{
    std::lock_guard lock(m_state->mutex);
    return QDir(checkedDirectory()).filePath(normalizedName(name) + QLatin1StringView(FileExtension));
}

std::shared_ptr<Box> BoxStore::open(const QString &rawName)
{
    const QString name = normalizedName(rawName);
    checkName(name);
    std::unique_lock lock(m_state->mutex);
    // Taken under the mutex, so a later setDirectory() does not affect this opening. An empty
    // directory is an error even if the box is already open.
    const QString dir = checkedDirectory();
    if (const auto it = m_state->open.find(name); it != m_state->open.end())
        return it->second;
    if (const auto it = m_state->opening.find(name); it != m_state->opening.end()) {
        // Another thread is opening it: share its result (or its failure).
        auto pending = it->second;
        // The opening thread needs the mutex to publish its result, so waiting with it held would
        // deadlock. The future was copied because the table entry is erased by then.
        lock.unlock();
        return pending.get();
    }
    std::promise<std::shared_ptr<Box>> promise;
    m_state->opening.emplace(name, promise.get_future().share());
    lock.unlock();

    std::shared_ptr<Box> box(new Box(name, dir, m_registry, m_state));
    try {
        box->load();
    } catch (...) {
        // The entry goes before the failure is published, so the next open() of this name starts a
        // new attempt. Threads already waiting get the same exception.
        lock.lock();
        m_state->opening.erase(name);
        promise.set_exception(std::current_exception());
        throw;
    }
    lock.lock();
    // Both tables change under one lock; otherwise another thread could find the name in neither
    // and load the box a second time.
    m_state->opening.erase(name);
    m_state->open.emplace(name, box);
    promise.set_value(box);
    return box;
}

QList<BoxCut> BoxStore::cuts() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->cuts;
}

void BoxStore::setCutListener(std::function<void(const BoxCut &)> listener)
{
    std::lock_guard lock(m_state->mutex);
    m_state->cutListener = std::move(listener);
}

// A box that is still being opened does not count as open.
bool BoxStore::isOpen(const QString &name) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->open.count(normalizedName(name)) != 0;
}

std::shared_ptr<Box> BoxStore::openedBox(const QString &name) const
{
    const QString key = normalizedName(name);
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->open.find(key);
    if (it == m_state->open.end())
        throw Error(QStringLiteral("Box \"%1\" is not open.").arg(key));
    return it->second;
}

void BoxStore::closeAll()
{
    std::map<QString, std::shared_ptr<Box>> boxes;
    {
        // The table is emptied under the mutex, but the boxes are closed without it, since they
        // share this state and may need the mutex themselves.
        std::lock_guard lock(m_state->mutex);
        boxes.swap(m_state->open);
    }
    for (auto &[name, box] : boxes)
        box->close();
}

void BoxStore::deleteFiles(const QString &rawName)
{
    const QString name = normalizedName(rawName);
    checkName(name);
    std::unique_lock lock(m_state->mutex);
    const QString dir = checkedDirectory();
    // The mutex is released during the wait, so the table must be looked up again: another opening
    // may have begun. wait() does not rethrow a failed opening, as get() would.
    while (true) {
        const auto it = m_state->opening.find(name);
        if (it == m_state->opening.end())
            break;
        auto pending = it->second;
        lock.unlock();
        pending.wait();
        lock.lock();
    }
    if (const auto it = m_state->open.find(name); it != m_state->open.end()) {
        std::shared_ptr<Box> box = std::move(it->second);
        m_state->open.erase(it);
        lock.unlock();
        // The exchange lets a single thread shut the box down. The winner returns at once and
        // leaves the files to shutDown().
        if (!box->m_closed.exchange(true)) {
            box->shutDown(true);
            return;
        }
        // Closed by another thread meanwhile: delete as a closed box.
        lock.lock();
    }

    // Not open here. Take the lock so that the files of a box that another
    // copy of the program has open are left alone.
    if (!QDir(dir).exists())
        return;
    const QString base = QDir(dir).filePath(name);
    const QString lockPath = base + QLatin1StringView(LockExtension);
    // tryLock creates the lock file, which is why a missing directory returns earlier. The store's
    // mutex stays held to the end, so open() cannot start on these files meanwhile.
    const fileio::FileHandle fd = fileio::tryLock(lockPath);
    if (fd == fileio::noFile)
        throwBoxInUse(name);
    // Closes the lock file on every way out, including a removal that throws.
    struct Release {
        fileio::FileHandle fd;
        ~Release() { fileio::closeFile(fd); }
    } release{fd};
    const QString boxPath = base + QLatin1StringView(FileExtension);
    fileio::removeIfExists(boxPath);
    fileio::removeIfExists(boxPath + QLatin1Char('c'));
    // The lock file goes last: if its name vanished first, another process could create and lock a
    // new one while the box files still exist.
    fileio::removeIfExists(lockPath);
    fileio::syncDirectory(dir);
}

} // namespace ferovine
