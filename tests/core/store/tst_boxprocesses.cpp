// Boxes shared with other processes: the lock, and crashes of a writer.
#include "boxtesting.h"
#include "models/error.h"
#include "store/boxreport.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <map>

using namespace ferovine;
using namespace ferovine::test;

namespace {

// The tests start this program as a real second process, because the lock and the kill have to act
// between processes; its path is fixed at compile time.
const QString Helper = QStringLiteral(FEROVINE_BOX_HELPER);

// Box contents as key -> card number.
using Contents = std::map<QString, qint64>;

// Pairs the two lists by index, so keys() and values() must give the same order and length. A
// value that is no LottoCard shows as -1 instead of being dereferenced.
Contents contentsOf(const Box &box)
{
    Contents out;
    const QList<BoxKey> keys = box.keys();
    const QList<Value> values = box.values();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto card = values[i].record<LottoCard>();
        out[keys[i].toString()] = card ? card->number : -1;
    }
    return out;
}

// Replays one step of the writer in memory. Erasing an absent key changes nothing, and a put on an
// existing key replaces its number.
void applyStep(Contents &contents, const WriterStep &step)
{
    if (step.remove)
        contents.erase(step.key);
    else
        contents[step.key] = step.number;
}

// Counts the store's console lines while a test runs.
struct StoreMessages {
    // Static because a Qt message handler is a plain function and cannot carry an object. The
    // constructor does not reset the counts.
    static inline int recovered = 0;
    static inline int restored = 0;
    static inline QtMessageHandler previous = nullptr;
    // The two lines are matched by their whole text, counted and swallowed; other messages go on
    // to the handler that was installed before.
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (text == QLatin1StringView("Recovering corrupted box."))
            ++recovered;
        else if (text == QLatin1StringView("Restoring compacted file."))
            ++restored;
        else
            previous(type, context, text);
    }
    StoreMessages() { previous = qInstallMessageHandler(handler); }
    ~StoreMessages() { qInstallMessageHandler(previous); }
};

} // namespace

class TestBoxProcesses : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so that even without cleanup() the store is destroyed while its folder
    // still exists.
    std::unique_ptr<BoxStore> m_store;

    QString path(const QString &file) const { return QDir(m_dir->path()).filePath(file); }

    // Gives the helper's trimmed output. A helper that cannot start also ends as "timeout", and
    // one still running is killed when the QProcess is destroyed.
    QString runHelper(const QStringList &args)
    {
        QProcess p;
        p.start(Helper, args);
        if (!p.waitForFinished(30000))
            return QStringLiteral("timeout");
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(documentsDir() + "/boxes-XXXXXX");
        QVERIFY(m_dir->isValid());
        m_store = std::make_unique<BoxStore>();
        m_store->setDirectory(m_dir->path());
        registerRecordAdapters(*m_store);
    }

    void cleanup()
    {
        m_store.reset();
        m_dir.reset();
    }

    void lockKeepsOutASecondProcess()
    {
        const QString inUse = QStringLiteral("Box \"ferovine_cards\" is already open in another program.");
        // This process holds the box: the other one cannot open it.
        auto box = m_store->open(CardsBoxName);
        QCOMPARE(runHelper({"try", m_dir->path(), CardsBoxName}), "error " + inUse);
        box->close();
        QVERIFY(!QFileInfo::exists(path("ferovine_cards.lock")));
        QCOMPARE(runHelper({"try", m_dir->path(), CardsBoxName}), QStringLiteral("opened"));

        // The other process holds it: opening and deleting fail here, files untouched.
        QProcess holder;
        // The name is in capitals on purpose: the refusals below show that it locks the same box
        // as the lower-case name.
        holder.start(Helper, {"hold", m_dir->path(), "FEROVINE_CARDS"});
        // Without this wait, the open below could run before the helper has taken the lock, and
        // succeed.
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
        // Stays empty when nothing is thrown, so the comparison then fails. It is cleared before
        // the second attempt so that the first message cannot pass for the second.
        QString error;
        try {
            m_store->open(CardsBoxName);
        } catch (const Error &e) {
            error = e.message();
        }
        QCOMPARE(error, inUse);
        error.clear();
        try {
            m_store->deleteFiles(CardsBoxName);
        } catch (const Error &e) {
            error = e.message();
        }
        QCOMPARE(error, inUse);
        QVERIFY(QFileInfo::exists(path("ferovine_cards.box")));
        QVERIFY(!m_store->isOpen(CardsBoxName));

        // The newline lets the holder go on to close its box, which must remove the lock file and
        // leave the box usable here.
        holder.write("\n");
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("closed 0"));
        QVERIFY(!QFileInfo::exists(path("ferovine_cards.lock")));
        m_store->open(CardsBoxName)->put("k", makeCard(1));
    }

    // A writer killed at random moments: every reopening succeeds and holds
    // every write that was acknowledged (and at most the one in flight).
    void killedWriterLosesNoAcknowledgedWrite()
    {
        // The seed repeats the delays, not the scheduling of the two processes, so a repeated run
        // may still be cut at another step.
        quint32 seed = QRandomGenerator::global()->generate();
        if (qEnvironmentVariableIsSet("FEROVINE_CRASH_SEED"))
            seed = qEnvironmentVariableIntValue("FEROVINE_CRASH_SEED");
        qInfo("crash test seed %u (set FEROVINE_CRASH_SEED to repeat)", seed);
        QRandomGenerator random(seed);
        StoreMessages messages;

        constexpr int WantedTrials = 300;
        constexpr qint64 Budget = 60000; // ms
        QElapsedTimer clock;
        clock.start();
        Contents expected;
        int trials = 0;
        int acknowledged = 0;
        for (int run = 0; run < WantedTrials && clock.elapsed() < Budget; ++run) {
            QProcess writer;
            writer.start(Helper, {"write", m_dir->path(), "crash", QString::number(run)});
            QVERIFY(writer.waitForStarted(30000));
            // bounded(5) gives 0 to 4: about four runs in five wait for the first output, then up
            // to 40 ms more; the others are killed within 8 ms of their start.
            if (random.bounded(5) != 0) {
                // Mostly while writing; sometimes while the box is still opening.
                writer.waitForReadyRead(30000);
                QThread::usleep(random.bounded(40000));
            } else {
                QThread::usleep(random.bounded(8000));
            }
            writer.kill();
            // The process must be gone before its output is read to the end and its box is opened
            // here.
            QVERIFY(writer.waitForFinished(30000));

            int lastAck = -1;
            const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
            for (const QByteArray &line : lines) {
                if (line.startsWith("ack ")) {
                    // Acknowledgements must count up from 0 without a gap, as lastAck alone then
                    // tells which steps to replay.
                    QCOMPARE(line.mid(4).toInt(), lastAck + 1);
                    lastAck = line.mid(4).toInt();
                } else {
                    QVERIFY2(line.isEmpty(), line.constData());
                }
            }
            // writerStep gives the step again from its run and index. With acks 0, 1 and 2, steps
            // 0 to 2 are applied and step 3 may be in flight; with no ack, lastAck is -1 and only
            // step 0 may be.
            for (int step = 0; step <= lastAck; ++step)
                applyStep(expected, writerStep(run, step));
            Contents withInFlight = expected;
            applyStep(withInFlight, writerStep(run, lastAck + 1));

            auto box = m_store->open("crash");
            const Contents found = contentsOf(*box);
            QVERIFY2(found == expected || found == withInFlight,
                     qPrintable(QStringLiteral("run %1 after %2 acknowledged steps: %3 entries, "
                                               "expected %4")
                                    .arg(run)
                                    .arg(lastAck + 1)
                                    .arg(found.size())
                                    .arg(expected.size())));
            // The box lives on from run to run, so the next one starts from what was found,
            // whether or not the step in flight reached the file.
            expected = found;
            // Releases the lock, which the next writer needs.
            box->close();
            ++trials;
            acknowledged += lastAck + 1;
        }
        qInfo("%d trials, %d acknowledged steps, %d damaged tails recovered, %d compaction files "
              "restored, %lld ms",
              trials, acknowledged, StoreMessages::recovered, StoreMessages::restored, clock.elapsed());
        // The time budget may end the loop before 300 runs; fewer than 20 would prove too little.
        QVERIFY(trials >= 20);
        QVERIFY(acknowledged > 0);
        const auto report = readBoxReport(path("crash.box"), *m_store->adapters());
        QVERIFY(!report.damagedTailAt && !report.errorAt);
        QCOMPARE(size_t(report.liveEntries), expected.size());
    }
};

FEROVINE_TEST_MAIN(TestBoxProcesses)
#include "tst_boxprocesses.moc"
