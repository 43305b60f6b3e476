// Power cuts, simulated. The file layer records every write, flush, file
// replacement and folder flush of a run of real operations of the evening.
// Then every state a disk may hold after a cut is built: the flushed data of
// each file, plus the write in progress torn at several places (a prefix of
// it, or its room filled with zeros as when the file's length reached the disk
// before its data), in every folder the disk may hold: the one last flushed,
// plus the files created and replaced since, in their order, up to any of
// them. Each state is opened with the real store: every acknowledged operation
// must be there, every record must be as one of the two neighbouring
// acknowledged states had it, nothing else lost.
#include "cards/cardbook.h"
#include "draw/drawsession.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "sales/salejournal.h"
#include "store/boxstore.h"
#include "store/fileio.h"
#include "store/recordadapters.h"
#include "testsupport/failingdisk.h"
#include "testsupport/samplegrid.h"
#include "testsupport/tempstore.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using namespace ferovine;

namespace {

using Files = std::map<QString, QByteArray>;        // file name -> content
using Records = std::map<std::string, std::string>; // record id -> JSON

// One call of the file layer on the data folder, as the disk saw it. Files
// are numbered in the order they appear: a name may pass from one to another.
struct Event {
    enum Kind { Create, Write, Flush, Replace, FolderFlush };
    Kind kind = Write;
    int file = -1;     // Create, Write, Flush: the file; Replace: the one moved
    QString name;      // Create, Write, Flush: its name then; Replace: the name moved
    QString to;        // Replace: the name it takes over
    qint64 offset = 0; // Write
    QByteArray data;   // Write
};

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// While alive, records what the file layer does in `dir` and lets it through
// to the files (without the flushes: the disk that matters is the one the
// test builds). Files are told apart by their inode, so that a compacted
// file keeps its number once it has taken the box's name.
class Recorder {
public:
    explicit Recorder(const QString &dir) : m_dir(QFileInfo(dir).canonicalFilePath())
    {
        const auto entries = QDir(m_dir).entryInfoList(QDir::Files);
        for (const QFileInfo &entry : entries) {
            struct stat st;
            if (::stat(encoded(entry.filePath()).constData(), &st) != 0)
                continue;
            const int n = m_next++;
            m_inodes[{st.st_dev, st.st_ino}] = n;
            m_start.names[entry.fileName()] = n;
            QFile f(entry.filePath());
            if (f.open(QIODevice::ReadOnly))
                m_start.contents[n] = f.readAll();
        }

        fileio::Hooks hooks;
        hooks.write = [this](int fd, const char *data, qint64 size, qint64 offset) -> qint64 {
            std::lock_guard lock(m_mutex);
            const qint64 n = ::pwrite(fd, data, size_t(size), offset);
            if (n > 0) {
                if (const int file = fileOf(fd); file >= 0)
                    m_events.append({Event::Write, file, test::fileNameOf(fd), {}, offset, QByteArray(data, n)});
            }
            return n;
        };
        hooks.sync = [this](int fd) {
            std::lock_guard lock(m_mutex);
            if (const int file = fileOf(fd); file >= 0)
                m_events.append({Event::Flush, file, test::fileNameOf(fd), {}, 0, {}});
            return 0;
        };
        hooks.replace = [this](const QString &from, const QString &to) {
            std::lock_guard lock(m_mutex);
            struct stat moved, replaced;
            if (::stat(encoded(from).constData(), &moved) != 0)
                return -1;
            const bool hadTarget = ::stat(encoded(to).constData(), &replaced) == 0;
            const QFileInfo info(from);
            const bool here = QFileInfo(info.absolutePath()).canonicalFilePath() == m_dir;
            const int file = here ? fileOf(moved, info.fileName()) : -1;
            if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
                return -1;
            if (here) {
                // The replaced file is gone: its inode may come back as a new file.
                if (hadTarget)
                    m_inodes.erase({replaced.st_dev, replaced.st_ino});
                m_events.append({Event::Replace, file, info.fileName(), QFileInfo(to).fileName(), 0, {}});
            }
            return 0;
        };
        hooks.syncDirectory = [this](const QString &folder) {
            std::lock_guard lock(m_mutex);
            if (QFileInfo(folder).canonicalFilePath() == m_dir)
                m_events.append({Event::FolderFlush, -1, {}, {}, 0, {}});
        };
        fileio::setHooksForTesting(std::move(hooks));
    }
    ~Recorder() { fileio::setHooksForTesting({}); }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // The folder when recording began, as the disk held it for sure.
    struct Start {
        std::map<QString, int> names;
        std::map<int, QByteArray> contents;
    };
    const Start &start() const { return m_start; }

    int count() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_events.size());
    }
    QList<Event> events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    // The number of the file `fd` is open on; -1 outside the folder.
    int fileOf(int fd)
    {
        const QString path = QFile::decodeName(QByteArray("/proc/self/fd/") + QByteArray::number(fd));
        const QFileInfo target(QFileInfo(path).symLinkTarget());
        struct stat st;
        if (target.absolutePath() != m_dir || ::fstat(fd, &st) != 0)
            return -1;
        return fileOf(st, target.fileName());
    }
    // A file seen for the first time has just been created under `name`.
    int fileOf(const struct stat &st, const QString &name)
    {
        const auto [it, fresh] = m_inodes.try_emplace({st.st_dev, st.st_ino}, m_next);
        if (fresh)
            m_events.append({Event::Create, m_next++, name, {}, 0, {}});
        return it->second;
    }

    QString m_dir;
    mutable std::mutex m_mutex;
    QList<Event> m_events;
    std::map<std::pair<dev_t, ino_t>, int> m_inodes;
    int m_next = 0;
    Start m_start;
};

// While alive, flushes do nothing: the states a cut may leave are opened by
// the hundred, and none of them has to outlive the test.
class NoFlush {
public:
    NoFlush()
    {
        fileio::Hooks hooks;
        hooks.sync = [](int) { return 0; };
        hooks.syncDirectory = [](const QString &) {};
        fileio::setHooksForTesting(std::move(hooks));
    }
    ~NoFlush() { fileio::setHooksForTesting({}); }
};

// The records of every box in `files`, read by the real store; `error` when a
// box does not open.
Records openAll(const Files &files, QString *error)
{
    QTemporaryDir dir;
    for (const auto &[name, bytes] : files) {
        QFile f(QDir(dir.path()).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            *error = QStringLiteral("cannot write %1").arg(name);
            return {};
        }
    }
    BoxStore store;
    store.setDirectory(dir.path());
    registerRecordAdapters(store);
    Records out;
    try {
        // As the card book opens them: the journal's entries after its mark
        // are written to their cards first.
        SaleJournal::recover(store);
        std::map<QString, bool> soldAtDoor; // card id -> in a sale not refunded
        for (const Value &v : store.open(QString::fromLatin1(SalesBoxName))->values()) {
            const std::optional<SaleEntry> e = SaleEntry::fromValue(v);
            if (!e)
                continue;
            out["sale " + std::to_string(e->seq)] =
                (e->cardIds.join(',') + (e->refund ? " refund " : " sale ") + QString::number(e->totalCents) +
                 ' ' + e->payment).toStdString();
            for (const QString &id : e->cardIds)
                soldAtDoor[id] = !e->refund;
        }
        // Once the door has sold, a card is sold exactly when a sale of the
        // journal holds it.
        if (!soldAtDoor.empty())
            for (const auto &c : store.open(QString::fromLatin1(CardsBoxName))->valuesOf<LottoCard>()) {
                const auto it = soldAtDoor.find(c->id);
                if ((c->state == CardState::Sold) != (it != soldAtDoor.end() && it->second))
                    *error = QStringLiteral("card %1 is %2 and its journal says otherwise").arg(c->number).arg(c->state);
            }
        for (const auto &c : store.open(QString::fromLatin1(CardsBoxName))->valuesOf<LottoCard>())
            out[c->id.toStdString()] = c->toJson().dump();
        for (const auto &g : store.open(QString::fromLatin1(GamesBoxName))->valuesOf<Game>())
            out[g->id.toStdString()] = g->toJson().dump();
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
    }
    store.closeAll();
    return out;
}

Files readFiles(const QString &dir)
{
    Files out;
    for (const char *box : {CardsBoxName, GamesBoxName, SalesBoxName}) {
        const QString name = QString::fromLatin1(box) + QLatin1String(BoxStore::FileExtension);
        QFile f(QDir(dir).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out[name] = f.readAll();
    }
    return out;
}

// Writes `take` bytes of the write `e` into `content`; with `zeros`, the rest
// of its room is there as zeros.
void apply(QByteArray &content, const Event &e, qsizetype take, bool zeros = false)
{
    const qint64 end = e.offset + e.data.size();
    if (content.size() < end && zeros)
        content.append(QByteArray(end - content.size(), '\0'));
    if (content.size() < e.offset + take)
        content.resize(e.offset + take);
    std::memcpy(content.data() + e.offset, e.data.constData(), size_t(take));
}

// The data folder as a cut may leave it, event after event.
class Disk {
public:
    explicit Disk(const Recorder::Start &start) : m_names(start.names)
    {
        for (const auto &[n, bytes] : start.contents)
            m_files[n].flushed = bytes;
    }

    // Files created or replaced whose entry may not be on the disk yet.
    bool entriesPending() const { return !m_entries.isEmpty(); }

    // Takes the event into the disk's state, then gives every state a cut
    // just after it may leave, with where it stands.
    void cutsAfter(const Event &e, const std::function<void(const Files &, const QString &)> &check)
    {
        switch (e.kind) {
        case Event::Create:
            m_files[e.file] = {};
            m_entries.append(e);
            break;
        case Event::Replace:
            m_entries.append(e);
            break;
        case Event::Write:
            m_files[e.file].unflushed.append(e);
            break;
        case Event::Flush: {
            File &f = m_files[e.file];
            for (const Event &w : f.unflushed)
                apply(f.flushed, w, w.data.size());
            f.unflushed.clear();
            break;
        }
        case Event::FolderFlush:
            m_names = namesWith(int(m_entries.size()));
            m_entries.clear();
            break;
        }
        for (int k = 0; k <= m_entries.size(); ++k) {
            const std::map<QString, int> names = namesWith(k);
            const QString folder = m_entries.isEmpty()
                ? QString()
                : QStringLiteral(", %1 of %2 entry change(s) on the disk").arg(k).arg(m_entries.size());
            if (e.kind != Event::Write) {
                check(filesOf(names), folder);
                continue;
            }
            const File &f = m_files.at(e.file);
            check(filesOf(names), QStringLiteral(", none of %1 unflushed write(s)%2")
                                      .arg(f.unflushed.size()).arg(folder));
            const bool named = std::any_of(names.cbegin(), names.cend(),
                                           [&e](const auto &entry) { return entry.second == e.file; });
            if (!named)
                continue; // the file is not in this folder: its data does not matter
            const qsizetype n = e.data.size();
            // Inside the length field, the key, the value and the checksum.
            QList<qsizetype> takes{0, 1, 3, 4, 5, 6, 20, n / 4, n / 2, 3 * n / 4, n - 5, n - 4, n - 1, n};
            std::sort(takes.begin(), takes.end());
            takes.erase(std::unique(takes.begin(), takes.end()), takes.end());
            for (qsizetype take : takes) {
                if (take < 0 || take > n)
                    continue;
                for (bool zeros : {false, true}) {
                    if (zeros && take == n)
                        continue;
                    QByteArray torn = f.flushed;
                    for (qsizetype i = 0; i + 1 < f.unflushed.size(); ++i)
                        apply(torn, f.unflushed.at(i), f.unflushed.at(i).data.size());
                    apply(torn, e, take, zeros);
                    check(filesOf(names, e.file, torn),
                          QStringLiteral(", torn at %1%2%3").arg(take).arg(zeros ? ", zeros after" : "", folder));
                }
            }
        }
    }

private:
    struct File {
        QByteArray flushed;
        QList<Event> unflushed;
    };

    // The folder with the first `k` pending entry changes on the disk.
    std::map<QString, int> namesWith(int k) const
    {
        std::map<QString, int> names = m_names;
        for (int i = 0; i < k; ++i) {
            const Event &e = m_entries.at(i);
            if (e.kind == Event::Create) {
                names[e.name] = e.file;
            } else if (const auto it = names.find(e.name); it != names.end()) {
                names[e.to] = it->second;
                names.erase(e.name);
            }
        }
        return names;
    }

    Files filesOf(const std::map<QString, int> &names, int file = -1, const QByteArray &content = {}) const
    {
        Files out;
        for (const auto &[name, n] : names)
            out[name] = n == file ? content : m_files.at(n).flushed;
        return out;
    }

    std::map<int, File> m_files;
    std::map<QString, int> m_names; // the folder as last flushed
    QList<Event> m_entries;         // Create and Replace since
};

// A run of operations on the boxes of `temp`, recorded, with the records as
// the files held them after each step.
class Run {
public:
    explicit Run(test::TempStore &temp) : m_temp(temp), m_recorder(temp.dir())
    {
        QString error;
        m_acknowledged.append(openAll(readFiles(temp.dir()), &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_ackAt.append(0);
    }

    // An operation returned: its outcome must be a success. `halfway` holds
    // the values records may also have while it runs, for an operation that
    // writes a record more than once.
    void step(const char *what, bool ok, const Records &halfway = {})
    {
        QVERIFY2(ok, what);
        QString error;
        m_acknowledged.append(openAll(readFiles(m_temp.dir()), &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_ackAt.append(m_recorder.count());
        m_halfway.append(halfway);
    }

    QList<Event> events() const { return m_recorder.events(); }

    // How many states were opened: in all, while a created or replaced file
    // was not flushed into the folder yet, and once a file had replaced another.
    struct Replayed {
        int states = 0;
        int entriesPending = 0;
        int afterReplacement = 0;
    };

    // Opens every state a cut may leave.
    void replayEveryCut(Replayed *replayed)
    {
        m_temp.store().closeAll();
        const QList<Event> events = m_recorder.events();
        NoFlush noFlush;
        Disk disk(m_recorder.start());
        int stepDone = 0; // steps acknowledged before the cut
        bool replaced = false;
        *replayed = {};
        auto check = [&](const Files &files, const QString &where) {
            if (QTest::currentTestFailed())
                return; // the first failure says it all
            ++replayed->states;
            replayed->entriesPending += disk.entriesPending() ? 1 : 0;
            replayed->afterReplacement += replaced ? 1 : 0;
            QString openError;
            const Records seen = openAll(files, &openError);
            QVERIFY2(openError.isEmpty(), qPrintable(where + ": " + openError));
            const Records &before = m_acknowledged.at(stepDone);
            const Records &after = m_acknowledged.at(std::min<int>(stepDone + 1, m_acknowledged.size() - 1));
            std::map<std::string, int> ids;
            for (const Records *r : {&before, &after, &seen})
                for (const auto &[id, json] : *r)
                    ids[id] = 0;
            for (const auto &[id, unused] : ids) {
                auto at = [&id](const Records &r) {
                    const auto it = r.find(id);
                    return it == r.end() ? std::string("(absent)") : it->second;
                };
                const std::string now = at(seen);
                const Records &halfway = m_halfway.value(stepDone);
                QVERIFY2(now == at(before) || now == at(after) || (halfway.count(id) && now == at(halfway)),
                         qPrintable(QStringLiteral("%1, step %2, record %3: %4")
                                        .arg(where).arg(stepDone).arg(QString::fromStdString(id),
                                                                     QString::fromStdString(now))));
            }
        };
        static const char *const kinds[] = {"created", "write", "flush", "replaced", "folder flush"};
        for (int i = 0; i < events.size(); ++i) {
            while (stepDone + 1 < m_ackAt.size() && m_ackAt.at(stepDone + 1) <= i)
                ++stepDone;
            const Event &e = events.at(i);
            replaced = replaced || e.kind == Event::Replace;
            const QString where = QStringLiteral("event %1 (%2 %3%4)")
                                      .arg(i).arg(QLatin1String(kinds[e.kind]), e.name,
                                                  e.to.isEmpty() ? QString() : " -> " + e.to);
            disk.cutsAfter(e, [&](const Files &files, const QString &state) { check(files, where + state); });
            if (QTest::currentTestFailed())
                return;
        }
        while (stepDone + 1 < m_ackAt.size() && m_ackAt.at(stepDone + 1) <= events.size())
            ++stepDone;
        QCOMPARE(stepDone + 1, m_ackAt.size());
    }

private:
    test::TempStore &m_temp;
    Recorder m_recorder;
    QList<Records> m_acknowledged;
    QList<int> m_ackAt; // events recorded when each step returned
    QList<Records> m_halfway;
};

std::shared_ptr<LottoCard> card(qint64 number, const QString &state)
{
    auto c = std::make_shared<LottoCard>(number, "A", "", state, "Club", std::nullopt, false);
    c->numbersList = test::sampleGrid();
    return c;
}

std::shared_ptr<Game> game(qint64 number, const QString &type)
{
    return std::make_shared<Game>(number, QStringLiteral("Partie %1").arg(number), type, "Lot", false, false,
                                  GameState::Draft, QList<qint64>{}, "");
}

} // namespace

class TestPowerCut : public QObject {
    Q_OBJECT

private slots:
    // Each torn state is cut back at its opening: said once per state, not read here.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("ferovine.store=false")); }

    // Sales, a batch, draws, undo, deletion and its undo, next game.
    void everyCutKeepsWhatWasAcknowledged()
    {
        test::TempStore temp;
        QList<std::shared_ptr<LottoCard>> cards;
        for (int n = 1; n <= 12; ++n)
            cards.append(card(n, n <= 6 ? CardState::Sold : CardState::New));
        temp.seed(CardsBoxName, cards);
        temp.seed(GamesBoxName, QList{game(1, GameType::Quine), game(2, GameType::Quine),
                                      game(3, GameType::Quine)});

        Run run(temp);
        CardBook book(temp.store());
        DrawSession session(temp.store());
        QVERIFY(book.open().ok());
        QVERIFY(session.open().isEmpty());
        const SaleResult buyer{QStringLiteral("Marie"), {}, {}, {}, QStringLiteral("2")};
        run.step("sale", book.sell({book.cards().at(6), book.cards().at(7)}, buyer).ok());
        run.step("batch", book.generate(QStringLiteral("B"), 20).outcome.ok());
        for (int n : {5, 12, 23, 34, 45, 61, 7, 88, 19, 27, 50, 66, 71, 83})
            run.step("draw", session.addNumber(n).outcome.ok());
        run.step("undo draw", session.undoLastNumber().outcome.ok());
        run.step("buyer", book.editBuyer(book.cards().at(8), buyer).ok());
        const DeletionResult deletion = book.remove({book.cards().at(10), book.cards().at(11)});
        run.step("deletion", deletion.outcome.ok());
        run.step("undo deletion", book.undo(deletion.token).ok());
        run.step("cancel sale", book.cancelSale({book.cards().at(6)}).ok());
        run.step("game done", session.setCurrentGameDone(true).ok());
        run.step("next game", session.nextGame().outcome.ok());
        for (int n : {90, 1, 44})
            run.step("draw", session.addNumber(n).outcome.ok());
        if (QTest::currentTestFailed())
            return;

        Run::Replayed replayed;
        run.replayEveryCut(&replayed);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(replayed.states > 500);
        qInfo("coupures de courant simulées : %d états vérifiés sur %d écritures et synchronisations",
              replayed.states, int(run.events().size()));
    }

    // Sales at the door and refunds: the journal's entry and its cards are
    // two writes in two files, and no cut leaves one without the other once
    // the store is opened, nor undoes a later change of those cards.
    void everyCutKeepsDoorSalesWhole()
    {
        test::TempStore temp;
        QList<std::shared_ptr<LottoCard>> cards;
        for (int n = 1; n <= 12; ++n)
            cards.append(card(n, CardState::Printed));
        temp.seed(CardsBoxName, cards);
        // The journal's box made before the recording: opening a box flushes
        // its folder when it makes the file, but the recorder only sees a
        // file at its first write.
        temp.seed(SalesBoxName, QList<std::shared_ptr<LottoCard>>{});

        Run run(temp);
        CardBook book(temp.store());
        QVERIFY(book.open().ok());
        const auto door = [&book](int count, qint64 cents, const QString &payment) {
            DoorSale sale;
            sale.tariff = QStringLiteral("%1 cartons").arg(count);
            sale.totalCents = cents;
            sale.payment = payment;
            sale.buyer = QStringLiteral("Marie");
            sale.cards = book.proposeCards(count);
            return book.sellAtDoor(sale).outcome.ok();
        };
        run.step("door sale", door(3, 800, Payment::Cash));
        run.step("door sale", door(1, 300, Payment::Card));
        // A card of the last sale changed outside the journal: no cut may
        // give it back the sale's buyer.
        run.step("buyer of a card sold at the door edited",
                 book.editBuyer(book.cards().at(3), {QStringLiteral("Jeanne"), {}, {}, {}, {}}).ok());
        run.step("refund one card", book.refund({book.cards().at(1)}, false).ok());
        run.step("door sale", door(4, 1000, Payment::Cheque));
        run.step("refund whole sale", book.refund({book.cards().at(3)}, true).ok());
        run.step("door sale", door(2, 600, Payment::Cash));
        if (QTest::currentTestFailed())
            return;
        book.close();

        Run::Replayed replayed;
        run.replayEveryCut(&replayed);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(replayed.states > 100);
        qInfo("coupures de courant simulées pendant des ventes à l'entrée : %d états vérifiés sur %d écritures",
              replayed.states, int(run.events().size()));
    }

    // A run long enough to compact both boxes, each written again after its
    // compaction: cut before the compacted file is flushed, before or after
    // it replaces the box, before the folder holds the replacement.
    void everyCutAcrossCompactions()
    {
        test::TempStore temp;
        QList<std::shared_ptr<LottoCard>> cards;
        for (int n = 1; n <= 30; ++n)
            cards.append(card(n, CardState::New));
        temp.seed(CardsBoxName, cards);
        temp.seed(GamesBoxName, QList{game(1, GameType::Quine), game(2, GameType::Quine),
                                      game(3, GameType::FullCard)});

        Run run(temp);
        {
            // Cards sold, their sales cancelled and sold again: the cards box
            // passes 60 replaced records on the third call.
            CardBook book(temp.store());
            QVERIFY(book.open().ok());
            const QList<CardPtr> first = book.cards().mid(0, 24);
            for (const QString &name : {QStringLiteral("Marie"), QString(), QStringLiteral("Paul")}) {
                const QList<CardPtr> current = book.cards().mid(0, 24);
                if (name.isEmpty())
                    run.step("cancel sales", book.cancelSale(current).ok());
                else
                    run.step("sales", book.sell(current, {name, {}, {}, {}, QStringLiteral("2")}).ok());
            }
            for (int i : {24, 25})
                run.step("sale", book.sell({book.cards().at(i)}, {QStringLiteral("Luc"), {}, {}, {}, QStringLiteral("1")}).ok());
            book.close();
        }
        // Every game write replaces a record: the games box passes 60 of
        // them during game 2. Each quine flags the 26 sold cards once.
        DrawSession session(temp.store());
        QVERIFY(session.open().isEmpty());
        // Game 1: 45, then 1 to 40, row 1 complete at 34.
        QList<int> numbers{45};
        for (int n = 1; n <= 40; ++n)
            numbers.append(n);
        // A draw that finds winners writes its game twice: the number, then
        // (after the flags of the cards) the winners' numbers.
        const auto draw = [&](int n) {
            const QString winners = session.currentGame()->winner;
            const bool ok = session.addNumber(n).outcome.ok();
            Game numberOnly(*session.currentGame());
            numberOnly.winner = winners;
            Records halfway;
            if (winners != session.currentGame()->winner)
                halfway[numberOnly.id.toStdString()] = numberOnly.toJson().dump();
            run.step("draw", ok, halfway);
        };
        for (int n : numbers)
            draw(n);
        run.step("game done", session.setCurrentGameDone(true).ok());
        run.step("next game", session.nextGame().outcome.ok());
        // Game 2, on a cleared board: row 1 first, then 50 to 74.
        numbers = test::Row1;
        for (int n = 50; n <= 74; ++n)
            numbers.append(n);
        for (int n : numbers)
            draw(n);
        run.step("undo draw", session.undoLastNumber().outcome.ok());
        if (QTest::currentTestFailed())
            return;
        session.close();

        // Both boxes compacted, each written and flushed after its file took the box's place.
        const QList<Event> events = run.events();
        QMap<QString, int> compactions;
        for (int i = 0; i < events.size(); ++i) {
            const Event &e = events.at(i);
            if (e.kind != Event::Replace)
                continue;
            ++compactions[e.to];
            QVERIFY2(std::any_of(events.cbegin() + i, events.cend(),
                                 [&e](const Event &later) { return later.kind == Event::Flush && later.file == e.file; }),
                     qPrintable(e.to + " not written after its compaction"));
        }
        const QString cardsFile = QString::fromLatin1(CardsBoxName) + QLatin1String(BoxStore::FileExtension);
        const QString gamesFile = QString::fromLatin1(GamesBoxName) + QLatin1String(BoxStore::FileExtension);
        QVERIFY(compactions.value(cardsFile) >= 1);
        QVERIFY(compactions.value(gamesFile) >= 1);

        Run::Replayed replayed;
        run.replayEveryCut(&replayed);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(replayed.entriesPending > 0 && replayed.afterReplacement > 0);
        qInfo("coupures de courant simulées autour des compactages (%d de la boîte des cartons, %d de la "
              "boîte des parties) : %d états vérifiés sur %d écritures, synchronisations et remplacements, "
              "dont %d pendant un compactage et %d après le premier",
              compactions.value(cardsFile), compactions.value(gamesFile), replayed.states, int(events.size()),
              replayed.entriesPending, replayed.afterReplacement);
    }
};

FEROVINE_TEST_MAIN(TestPowerCut)
#include "tst_powercut.moc"
