// Power cuts, simulated. The file layer records every write and every flush
// of a run of real operations of the evening (sales, a batch, draws, undo,
// deletion and its undo, next game). Then every state a disk may hold after a
// cut is built: what was flushed, plus the write in progress torn at several
// places (a prefix of it, or its room filled with zeros as when the file's
// length reached the disk before its data). Each is opened with the real
// store: every acknowledged operation must be there, every record must be as
// one of the two neighbouring acknowledged states had it, nothing else lost.
#include "cards/cardbook.h"
#include "draw/drawsession.h"
#include "models/game.h"
#include "models/lottocard.h"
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
#include <map>
#include <mutex>
#include <unistd.h>

using namespace ferovine;

namespace {

// One system call of the file layer, as the disk saw it.
struct Event {
    QString file;    // the file's name in the data folder
    qint64 offset = 0;
    QByteArray data; // empty for a flush
    bool flush = false;
};

// Records the writes and flushes of box files while alive, and lets them
// through to the disk.
class Recorder {
public:
    Recorder()
    {
        fileio::Hooks hooks;
        hooks.write = [this](int fd, const char *data, qint64 size, qint64 offset) -> qint64 {
            const qint64 n = ::pwrite(fd, data, size_t(size), offset);
            if (n > 0)
                add({test::fileNameOf(fd), offset, QByteArray(data, n), false});
            return n;
        };
        hooks.sync = [this](int fd) {
            const int rc = ::fdatasync(fd);
            add({test::fileNameOf(fd), 0, {}, true});
            return rc;
        };
        fileio::setHooksForTesting(std::move(hooks));
    }
    ~Recorder() { fileio::setHooksForTesting({}); }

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
    void add(Event e)
    {
        std::lock_guard lock(m_mutex);
        m_events.append(std::move(e));
    }
    mutable std::mutex m_mutex;
    QList<Event> m_events;
};

using Files = std::map<QString, QByteArray>;    // file name -> content
using Records = std::map<std::string, std::string>; // record id -> JSON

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
    for (const char *box : {CardsBoxName, GamesBoxName}) {
        const QString name = QString::fromLatin1(box) + QLatin1String(BoxStore::FileExtension);
        QFile f(QDir(dir).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out[name] = f.readAll();
    }
    return out;
}

void apply(Files &files, const Event &e, qsizetype take, bool zeros = false)
{
    QByteArray &content = files[e.file];
    const qint64 end = e.offset + e.data.size();
    if (content.size() < end && zeros)
        content.append(QByteArray(end - content.size(), '\0'));
    if (content.size() < e.offset + take)
        content.resize(e.offset + take);
    std::memcpy(content.data() + e.offset, e.data.constData(), size_t(take));
}

} // namespace

class TestPowerCut : public QObject {
    Q_OBJECT

private slots:
    // Each torn state is cut back at its opening: said once per state, not read here.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("ferovine.store=false")); }

    void everyCutKeepsWhatWasAcknowledged()
    {
        test::TempStore temp;
        QList<std::shared_ptr<LottoCard>> cards;
        for (int n = 1; n <= 12; ++n) {
            cards.append(std::make_shared<LottoCard>(n, "A", "", n <= 6 ? CardState::Sold : CardState::New,
                                                     "Club", std::nullopt, false));
            cards.last()->numbersList = test::sampleGrid();
        }
        temp.seed(CardsBoxName, cards);
        QList<std::shared_ptr<Game>> games;
        for (int n = 1; n <= 3; ++n)
            games.append(std::make_shared<Game>(n, QStringLiteral("Partie %1").arg(n), GameType::Quine,
                                                "Lot", false, false, GameState::Draft, QList<qint64>{}, ""));
        temp.seed(GamesBoxName, games);

        // The run, with the records as the disk held them after each step.
        const Files start = readFiles(temp.dir());
        QString error;
        QList<Records> acknowledged{openAll(start, &error)};
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QList<int> ackAt{0}; // events recorded when each step returned
        Recorder recorder;
        CardBook book(temp.store());
        DrawSession session(temp.store());
        auto step = [&](const char *what, bool ok) {
            QVERIFY2(ok, what);
            acknowledged.append(openAll(readFiles(temp.dir()), &error));
            QVERIFY2(error.isEmpty(), qPrintable(error));
            ackAt.append(recorder.count());
        };
        QVERIFY(book.open().ok());
        QVERIFY(session.open().isEmpty());
        const SaleResult buyer{QStringLiteral("Marie"), {}, {}, {}, QStringLiteral("2")};
        step("sale", book.sell({book.cards().at(6), book.cards().at(7)}, buyer).ok());
        step("batch", book.generate(QStringLiteral("B"), 20).outcome.ok());
        for (int n : {5, 12, 23, 34, 45, 61, 7, 88, 19, 27, 50, 66, 71, 83})
            step("draw", session.addNumber(n).outcome.ok());
        step("undo draw", session.undoLastNumber().outcome.ok());
        step("buyer", book.editBuyer(book.cards().at(8), buyer).ok());
        const DeletionResult deletion = book.remove({book.cards().at(10), book.cards().at(11)});
        step("deletion", deletion.outcome.ok());
        step("undo deletion", book.undo(deletion.token).ok());
        step("cancel sale", book.cancelSale({book.cards().at(6)}).ok());
        step("game done", session.setCurrentGameDone(true).ok());
        step("next game", session.nextGame().outcome.ok());
        for (int n : {90, 1, 44})
            step("draw", session.addNumber(n).outcome.ok());
        temp.store().closeAll();
        const QList<Event> events = recorder.events();

        // Every cut: after each event, and inside each write.
        Files disk = start;   // what the disk holds for sure
        int stepDone = 0;     // steps acknowledged before the cut
        int states = 0;
        auto check = [&](const Files &files, const QString &where) {
            ++states;
            QString openError;
            const Records seen = openAll(files, &openError);
            QVERIFY2(openError.isEmpty(), qPrintable(where + ": " + openError));
            const Records &before = acknowledged.at(stepDone);
            const Records &after = acknowledged.at(std::min<int>(stepDone + 1, acknowledged.size() - 1));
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
                QVERIFY2(now == at(before) || now == at(after),
                         qPrintable(QStringLiteral("%1, step %2, record %3: %4")
                                        .arg(where).arg(stepDone).arg(QString::fromStdString(id),
                                                                     QString::fromStdString(now))));
            }
        };
        // The disk holds for sure what was flushed; the writes since the last
        // flush of a file may be there whole, torn, or not at all.
        std::map<QString, QList<Event>> unflushed;
        for (int i = 0; i < events.size(); ++i) {
            while (stepDone + 1 < ackAt.size() && ackAt.at(stepDone + 1) <= i)
                ++stepDone;
            const Event &e = events.at(i);
            const QString where = QStringLiteral("event %1 (%2)").arg(i).arg(e.file);
            if (e.flush) {
                for (const Event &w : unflushed[e.file])
                    apply(disk, w, w.data.size());
                unflushed[e.file].clear();
                check(disk, where + QStringLiteral(" flushed"));
            } else {
                unflushed[e.file].append(e);
                const QList<Event> &pending = unflushed[e.file];
                check(disk, where + QStringLiteral(" none of %1 unflushed write(s)").arg(pending.size()));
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
                        Files torn = disk;
                        for (qsizetype k = 0; k + 1 < pending.size(); ++k)
                            apply(torn, pending.at(k), pending.at(k).data.size());
                        apply(torn, e, take, zeros);
                        check(torn, where + QStringLiteral(" torn at %1%2").arg(take).arg(zeros ? ", zeros after" : ""));
                    }
                }
            }
            if (QTest::currentTestFailed())
                return;
        }
        while (stepDone + 1 < ackAt.size() && ackAt.at(stepDone + 1) <= events.size())
            ++stepDone;
        QCOMPARE(stepDone + 1, ackAt.size());
        QVERIFY(states > 500);
        qInfo("coupures de courant simulées : %d états vérifiés sur %d écritures et synchronisations",
              states, int(events.size()));
    }
};

FEROVINE_TEST_MAIN(TestPowerCut)
#include "tst_powercut.moc"
