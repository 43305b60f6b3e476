// Boxes on disk: file format, recovery, compaction, closing, links, failed
// writes and concurrent use.
#include "boxtesting.h"
#include "models/error.h"
#include "models/game.h"
#include "models/prize.h"
#include "store/boxcut.h"
#include "store/boxreport.h"
#include "store/boxstore.h"
#include "store/fileio.h"
#include "store/frame.h"
#include "store/recordadapters.h"
#include "store/valuewriter.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <latch>
#include <thread>
#include <unistd.h>

using namespace ferovine;
using namespace ferovine::test;

namespace ferovine::test {
// A record type that no adapter writes.
struct Stranger : Record {};
} // namespace ferovine::test

namespace {

// A fixed id of 36 characters, so that the frames written under it can be compared with bytes
// spelled out in the test.
const QString ZeroId = QStringLiteral("00000000-0000-4000-8000-000000000000");

// An empty result means that nothing was thrown, which is why some tests only check isEmpty().
// Exceptions other than Error pass through and are not turned into text.
template <class F> QString errorOf(F &&f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

// The numbers come in the key order of the box, not in the order of writing. With text keys,
// card-10 comes before card-2, so tests with many cards sort the list before comparing.
QList<qint64> cardNumbers(const Box &box)
{
    QList<qint64> out;
    for (const auto &card : box.valuesOf<LottoCard>())
        out.append(card->number);
    return out;
}

} // namespace

// Each test works on real files in a directory of its own and mostly follows one pattern: write
// through a store, close, change or inspect the bytes, then open again and compare. Since init()
// and cleanup() also run around each data row, box names can be reused between rows.
class TestBox : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir and therefore destroyed before it, so that the store is gone by the
    // time its directory is deleted.
    std::unique_ptr<BoxStore> m_store;

    QString path(const QString &file) const { return QDir(m_dir->path()).filePath(file); }

    // Another store on the same directory shares no open boxes with m_store, so what it returns
    // has been read from the disk. The adapters must be registered before records can be written
    // or read.
    std::unique_ptr<BoxStore> newStore() const
    {
        auto store = std::make_unique<BoxStore>();
        store->setDirectory(m_dir->path());
        registerRecordAdapters(*store);
        return store;
    }

    // A box file of `count` cards numbered from 1, one frame each; returns the frames.
    QList<QByteArray> writeCards(const QString &name, int count, int qrBytes = 64)
    {
        // The store is local and the box is closed before the file is read, so the caller can open
        // the same name through m_store without meeting an open box or its lock.
        auto store = newStore();
        auto box = store->open(name);
        for (int i = 1; i <= count; ++i)
            box->put(QStringLiteral("card-%1").arg(i), makeCard(i, qrBytes));
        box->close();
        const QByteArray file = readFile(path(name + ".box"));
        QList<QByteArray> frames;
        // The frame borders come from the report, so the tests can cut and join frames without
        // computing record sizes themselves.
        for (const auto &f : readBoxReport(path(name + ".box"), *store->adapters()).frames)
            frames.append(file.mid(f.offset, f.length));
        return frames;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(documentsDir() + "/box-XXXXXX");
        QVERIFY(m_dir->isValid());
        m_store = newStore();
    }

    void cleanup()
    {
        // The hooks are global and a failing QVERIFY leaves a test early, so they are cleared here
        // first. Otherwise closing the store and the tests that follow would still run with
        // failing writes. The directory goes last because the store may have files open in it.
        fileio::setHooksForTesting({});
        m_store.reset();
        m_dir.reset();
    }

    void newBoxesAndNames()
    {
        auto box = m_store->open("Ferovine_CARDS");
        QCOMPARE(box->name(), QStringLiteral("ferovine_cards"));
        QCOMPARE(box->filePath(), path("ferovine_cards.box"));
        QVERIFY(QFileInfo::exists(path("ferovine_cards.box")));
        // A new box is an empty file without any header, so the first frame starts at offset 0.
        QCOMPARE(QFileInfo(path("ferovine_cards.box")).size(), 0);
        QVERIFY(QFileInfo::exists(path("ferovine_cards.lock")));
        QVERIFY(box->values().isEmpty());
        QCOMPARE(box->count(), 0);
        // Opening an open box hands out the same object. Names are compared in lower case, so two
        // spellings cannot lead to two boxes on one file.
        QCOMPARE(m_store->open("ferovine_cards"), box);
        QVERIFY(m_store->isOpen("FEROVINE_Cards"));
        QCOMPARE(m_store->openedBox("ferovine_cards"), box);

        // Lower-casing covers accented letters too, not only ASCII.
        QCOMPARE(m_store->open(QStringLiteral("ÉTÉ_ÀÇÞ"))->name(), QStringLiteral("été_àçþ"));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("été_àçþ.box"))));

        QCOMPARE(errorOf([&] { m_store->openedBox("ferovine_games"); }),
                 QStringLiteral("Box \"ferovine_games\" is not open."));
        // A box name becomes a file name, so an empty name, a parent directory and both kinds of
        // separator are refused.
        for (const char *bad : {"", "..", "a/b", "a\\b"})
            QVERIFY(errorOf([&] { m_store->open(bad); }).startsWith("Invalid box name"));
        BoxStore noDirectory;
        QCOMPARE(errorOf([&] { noDirectory.open("x"); }),
                 QStringLiteral("The box store has no directory: call setDirectory() first."));
        // The store already has an adapter for games from registerRecordAdapters, and a second one
        // is refused instead of replacing it.
        QVERIFY(errorOf([&] { m_store->registerAdapter(std::make_shared<GameAdapter>()); })
                    .contains("already an adapter"));
    }

    // Pins the file format down to the byte. A change that fails here would also make boxes
    // already on disk unreadable or read differently.
    void framesByteForByte()
    {
        auto box = m_store->open("frames");
        box->put("a", 5);
        box->put(ZeroId, true);
        box->remove(ZeroId);
        box->put(7u, QString());
        const QByteArray file = readFile(box->filePath());
        const QByteArray first = frameAround(QByteArray::fromHex("010161010000000000001440"));
        QCOMPARE(file.left(first.size()).toHex(), first.toHex());
        // A deletion is a frame with a key and no value: 4 bytes of length, 2 bytes ahead of the
        // text, 36 characters and 4 bytes of checksum make 46. The checksum is written out here
        // instead of computed, so this frame does not depend on the helper that builds the others.
        const QByteArray deletion = QByteArray::fromHex("2e0000000124") + ZeroId.toLatin1() +
                                    QByteArray::fromHex("937e1acd");
        QCOMPARE(deletion.size(), 46);
        const QByteArray intKey = frameAround(QByteArray::fromHex("00070000000400000000"));
        // The frame that stored true under ZeroId lies between the first frame and the deletion.
        // It is not compared, hence the check from the end of the file.
        QVERIFY(file.endsWith(deletion + intKey));
        QCOMPARE(box->fileLength(), file.size());

        // Bytes between the value and the checksum are skipped.
        box->close();
        writeFile(box->filePath(), frameAround(QByteArray::fromHex("0101620301ffff")));
        box = m_store->open("frames");
        QCOMPARE(box->get("b"), std::optional<Value>(true));
    }

    void recordsSurviveReopening()
    {
        auto card = makeCard(12, 300);
        card->buyer = "Léa";
        card->price = 2.0;
        auto game = std::make_shared<Game>(1, "Partie 1", "Quine", "Un panier", true, false,
                                           GameState::Started, QList<qint64>{4, 90}, "");
        auto prize = std::make_shared<Prize>("Panier", "Épicerie", 25.5, PrizeStatus::pending, 3);
        m_store->open(CardsBoxName)->putMany({{card->id, card}, {"other", makeCard(13)}});
        m_store->open(GamesBoxName)->put(game->id, game);
        m_store->open(PrizesBoxName)->put(prize->id, prize);
        m_store->closeAll();
        QVERIFY(!m_store->isOpen(CardsBoxName));

        // A fresh store makes sure that the values compared below were decoded from the files and
        // are not the objects just stored.
        auto store = newStore();
        const auto cards = store->open(CardsBoxName)->valuesOf<LottoCard>();
        QCOMPARE(cards.size(), 2);
        // Card ids are random and one of them is a key here, so either card may come first.
        const auto c = cards[0]->number == 12 ? cards[0] : cards[1];
        QCOMPARE(c->id, card->id);
        QCOMPARE(c->numbersList, card->numbersList);
        QCOMPARE(c->qrcodeImageBytes, card->qrcodeImageBytes);
        QCOMPARE(c->buyer, card->buyer);
        QCOMPARE(c->price, card->price);
        // The link to box and key is set when a record is read, not only when it is stored.
        // Without it, a loaded card could be stored a second time under another key.
        QVERIFY(c->boxLink && c->boxLink->box == CardsBoxName && c->boxLink->key == card->id);
        const auto g = store->open(GamesBoxName)->valuesOf<Game>().value(0);
        QVERIFY(g);
        QCOMPARE(g->id, game->id);
        QCOMPARE(g->drawnNumbersList, game->drawnNumbersList);
        QCOMPARE(g->state, GameState::Started);
        const auto p = store->open(PrizesBoxName)->valuesOf<Prize>().value(0);
        QVERIFY(p);
        QCOMPARE(p->id, prize->id);
        QCOMPARE(p->status, std::optional(PrizeStatus::pending));
        QCOMPARE(p->number, std::optional<qint64>(3));
        QVERIFY(p->boxLink && p->boxLink->key == prize->id);
    }

    // Integer keys come before text keys, and text is ordered by UTF-16 units, not by code points.
    // The emoji starts with the surrogate D83D and so sorts before FFFD, although its code point
    // 1F600 is the larger one.
    void keyOrder()
    {
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // surrogate pair
        const QString replacement = QStringLiteral("\uFFFD");
        const QList<BoxKey> expected = {1u, 5u, BoxKey("a"), BoxKey("b"), emoji, replacement};
        auto box = m_store->open("order");
        // The keys are stored out of order and each value is the text of its key, so the checks on
        // the first and last value show that values follow the key order as well. Reopening reads
        // the frames in this mixed order and has to sort them again.
        for (const BoxKey &k : {BoxKey("b"), BoxKey(5u), BoxKey(replacement), BoxKey("a"), BoxKey(1u),
                                BoxKey(emoji)})
            box->put(k, k.toString());
        QCOMPARE(box->keys(), expected);
        box->close();
        box = m_store->open("order");
        QCOMPARE(box->keys(), expected);
        QCOMPARE(box->values().first(), Value("1"));
        QCOMPARE(box->values().last(), Value(replacement));
    }

    void deletedEntryCounter()
    {
        auto box = m_store->open("counter");
        auto card = makeCard(1);
        box->put(card->id, card);
        const qint64 oneFrame = box->fileLength();
        box->put(card->id, card);
        // Storing a key again appends a full frame and leaves the old one in place, so the file
        // doubles while the count stays at 1. The frame left behind is what the counter records.
        QCOMPARE(box->fileLength(), 2 * oneFrame);
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->deletedEntries(), 1);

        // Removing a missing key writes no deletion frame, so neither the file nor the counter
        // grows.
        box->remove("missing");
        box->removeMany({"missing", "also missing"});
        QCOMPARE(box->fileLength(), 2 * oneFrame);
        QCOMPARE(box->deletedEntries(), 1);

        box->put("x", 1);
        // The repeated "x" counts once: the counter goes from 1 to 3 for two keys removed. Storing
        // "y" twice in the next batch then supersedes its own first value, which makes 4.
        box->removeMany({"x", "x", card->id});
        QCOMPARE(box->count(), 0);
        QCOMPARE(box->deletedEntries(), 3);
        box->putMany({{"y", 1}, {"y", 2}});
        QCOMPARE(box->get("y"), std::optional<Value>(2));
        QCOMPARE(box->deletedEntries(), 4);

        box->close();
        box = m_store->open("counter");
        // The counter is not kept from the closed box but rebuilt from the frames: one superseded
        // card, two deletions and one superseded "y" make 4.
        QCOMPARE(box->deletedEntries(), 4);
        QCOMPARE(box->get("y"), std::optional<Value>(2));
        QCOMPARE(box->count(), 1);
    }

    // The triggers agree with a rule of more than 60 dropped entries that are also more than 15%
    // of the current ones. With 1000 entries stored again, 150 is exactly 15% and 151 is above.
    // Deletions also shrink the current count, so 131 of 869 (15.07%) is enough while 130 of 870
    // (14.94%) is not.
    void compactionThreshold_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("deleting"); // else storing the same keys again
        QTest::addColumn<int>("trigger");   // the write that compacts
        QTest::newRow("100 entries, deletions") << 100 << true << 61;
        QTest::newRow("100 entries, stored again") << 100 << false << 61;
        QTest::newRow("1000 entries, stored again") << 1000 << false << 151;
        QTest::newRow("1000 entries, deletions") << 1000 << true << 131;
    }
    void compactionThreshold()
    {
        QFETCH(int, entries);
        QFETCH(bool, deleting);
        QFETCH(int, trigger);
        auto box = m_store->open("compact");
        QList<std::pair<BoxKey, Value>> batch;
        QList<std::shared_ptr<LottoCard>> cards;
        for (int i = 0; i < entries; ++i) {
            // The objects are kept because the test stores the same ones again, which is allowed
            // only under the key they already have.
            cards.append(makeCard(i));
            batch.append({cards.last()->id, cards.last()}); // random ids: file order != key order
        }
        box->putMany(batch);

        for (int i = 0; i < trigger; ++i) {
            // Every write before the trigger adds exactly one, so an early compaction would show
            // here as a counter that fell back.
            QCOMPARE(box->deletedEntries(), i);
            QByteArray before;
            BoxFileReport report;
            // The snapshot has to be taken just before the compacting write, because afterwards
            // the old frames are gone.
            if (i == trigger - 1) {
                before = readFile(box->filePath());
                report = readBoxReport(box->filePath(), *m_store->adapters());
            }
            if (deleting)
                box->remove(cards[i]->id);
            else
                box->put(cards[i]->id, cards[i]);
            if (i < trigger - 1)
                continue;
            QCOMPARE(box->deletedEntries(), 0);
            if (deleting) {
                // Exactly the current frames, in their former file order.
                QByteArray expected;
                // The report is older than the last deletion and still calls that card current, so
                // its key is left out by hand.
                for (const auto &f : report.frames)
                    if (f.current && f.key != cards[i]->id)
                        expected += before.mid(f.offset, f.length);
                QCOMPARE(readFile(box->filePath()), expected);
            }
        }
        const auto after = readBoxReport(box->filePath(), *m_store->adapters());
        // Storing again keeps all entries. Deleting leaves, for example, 100 - 61 = 39 frames.
        QCOMPARE(after.frames.size(), deleting ? entries - trigger : entries);
        QCOMPARE(after.supersededEntries + after.deletedEntries, 0);
        QCOMPARE(after.validLength, box->fileLength());
        // The compacted copy is written beside the box under the suffix .boxc and renamed over it.
        // A file left there would be taken for an interrupted compaction at the next opening.
        QVERIFY(!QFileInfo::exists(box->filePath() + "c"));

        // Writes go on after the compacted frames, and the box reads back whole.
        box->put("after", 1);
        box->close();
        box = m_store->open("compact");
        QCOMPARE(box->count(), (deleting ? entries - trigger : entries) + 1);
        QCOMPARE(box->deletedEntries(), 0);
    }

    void damagedTail_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("kept");   // frames left of three
        QTest::addColumn<int>("behind"); // whole frames after the damage
        QTest::newRow("last frame lacks its last byte") << "cut" << 2 << 0;
        // The damaged frame is the second of three, so only one is kept although the third is
        // whole. Reading stops at the first bad frame, and what follows is merely counted.
        QTest::newRow("wrong checksum byte mid-file") << "checksum" << 1 << 1;
        QTest::newRow("length below 8") << "short length" << 2 << 0;
        QTest::newRow("length past the end") << "long length" << 2 << 0;
        QTest::newRow("three stray bytes") << "stray" << 3 << 0;
    }
    void damagedTail()
    {
        QFETCH(QString, damage);
        QFETCH(int, kept);
        QFETCH(int, behind);
        const QList<QByteArray> frames = writeCards("damaged", 3);
        QByteArray file = frames.join();
        // This is the offset of the third frame. Two bytes before it lies the checksum of the
        // second one, which the checksum case changes. A length of 7 is too short because length
        // and checksum alone take 8 bytes, and the true size plus one points a byte past the end
        // of the file.
        const qsizetype third = frames[0].size() + frames[1].size();
        if (damage == "cut")
            file.chop(1);
        else if (damage == "checksum")
            file[third - 2] = char(file[third - 2] ^ 0x40);
        else if (damage == "short length")
            file.replace(third, 4, le32(7));
        else if (damage == "long length")
            file.replace(third, 4, le32(quint32(frames[2].size() + 1)));
        else
            file += QByteArray("\x01\x02\x03", 3);
        QVERIFY(writeFile(path("damaged.box"), file));

        // The expected message must be announced before the opening that prints it. QtTest also
        // fails the test if it does not arrive, so this checks that the recovery was reported.
        QTest::ignoreMessage(QtInfoMsg, "Recovering corrupted box.");
        auto box = m_store->open("damaged");
        QCOMPARE(cardNumbers(*box), (QList<qint64>{1, 2, 3}.mid(0, kept)));
        qint64 length = 0;
        for (int i = 0; i < kept; ++i)
            length += frames[i].size();
        // Opening shortens the file itself, not just the view of it, so that the next write
        // follows the last good frame.
        QCOMPARE(QFileInfo(path("damaged.box")).size(), length);
        QCOMPARE(box->fileLength(), length);
        // What was cut is kept beside the box, byte for byte.
        const QList<BoxCut> cuts = m_store->cuts();
        QCOMPARE(cuts.size(), 1);
        QCOMPARE(cuts[0].boxName, QStringLiteral("damaged"));
        QCOMPARE(cuts[0].offset, length);
        QCOMPARE(cuts[0].intactFrames, behind);
        QCOMPARE(QFileInfo(cuts[0].cutPath).dir(), QDir(m_dir->path()));
        QCOMPARE(boxNameOfCutFile(cuts[0].cutPath), QStringLiteral("damaged"));
        QCOMPARE(readFile(cuts[0].cutPath), file.mid(length));
        box->put("card-9", makeCard(9));
        box->close();
        box = m_store->open("damaged"); // no recovery this time
        QCOMPARE(box->count(), kept + 1);
    }

    // A bit flipped in an old sale in the middle of the box: the box opens
    // with the frames before it, the listener hears of the cut, and the
    // frames behind the damage come back from the cut file, the later ones
    // winning as at an opening.
    void salvageAfterDamageMidFile()
    {
        // These frames are only used for their sizes. The deletion and the new card 3 are added
        // afterwards, giving 42 frames in the file.
        const QList<QByteArray> frames = writeCards("salvage", 40);
        auto box = m_store->open("salvage");
        box->remove(BoxKey(QStringLiteral("card-35")));
        box->put(QStringLiteral("card-3"), makeCard(33));
        m_store->closeAll();
        QByteArray file = readFile(path("salvage.box"));
        qsizetype at = 0;
        for (int i = 0; i < 19; ++i)
            at += frames[i].size();
        // After 19 frames, at is the start of card 20. One changed bit in its body is enough to
        // make its checksum wrong, so the box opens with cards 1 to 19.
        file[at + 60] = char(file[at + 60] ^ 0x04); // inside card 20
        QVERIFY(writeFile(path("salvage.box"), file));

        QList<BoxCut> heard;
        // The listener has to be set before the box is opened, since the cut happens during the
        // opening.
        m_store->setCutListener([&heard](const BoxCut &cut) { heard.append(cut); });
        QTest::ignoreMessage(QtInfoMsg, "Recovering corrupted box.");
        box = m_store->open("salvage");
        QCOMPARE(box->count(), 19);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard[0].intactFrames, 20 + 2); // cards 21 to 40, the deletion, card 3 again
        QVERIFY2(cutNoticeText(heard[0]).contains(QStringLiteral("22 enregistrements intacts")),
                 qPrintable(cutNoticeText(heard[0])));

        const Salvage salvage = salvageCutFile(heard[0].cutPath, *box, *m_store->adapters());
        QCOMPARE(salvage.frames, 22);
        QCOMPARE(salvage.restored, 20); // cards 21 to 40 but 35, and card 3
        QCOMPARE(salvage.deleted, 0);   // card 35 was never back in the box
        // Closing and opening again shows that the salvaged records were written to the box file
        // and not just added in memory.
        m_store->closeAll();
        box = m_store->open("salvage"); // from the disk
        QList<qint64> expected;
        // Card 20 is lost with its damaged frame, 35 was deleted, and card-3 now holds number 33.
        // That number therefore appears twice, and 38 values are expected.
        for (int n = 1; n <= 40; ++n)
            if (n != 20 && n != 35 && n != 3)
                expected.append(n);
        expected.append(33); // card 3's later value
        std::sort(expected.begin(), expected.end());
        QList<qint64> numbers = cardNumbers(*box);
        std::sort(numbers.begin(), numbers.end());
        QCOMPARE(numbers, expected);
    }

    // Frames found again past damage of every kind; names of cut files.
    void intactFramesAndCutNames()
    {
        const QList<QByteArray> frames = writeCards("scan", 3);
        const auto adapters = m_store->adapters();
        // The scan reads raw bytes and needs no open box, which is why it can be tried on frames
        // put together by hand.
        auto count = [&](const QByteArray &bytes) {
            return intactFrames(bytes.constData(), bytes.size(), *adapters).size();
        };
        QCOMPARE(count(frames.join()), 3);
        // The search does not trust the length in front of the damage. It moves on through the
        // garbage until the bytes form a whole frame again, and so finds the two that follow.
        QCOMPARE(count(QByteArray("\x05\x00\x00\x00\x01garbage") + frames[1] + frames[2]), 2);
        QByteArray wrongLength = frames[0];
        // A length reaching past the end makes the first frame unusable, but the frame behind it
        // must still be found.
        wrongLength.replace(0, 4, le32(9999));
        QCOMPARE(count(wrongLength + frames[1]), 1);
        QCOMPARE(count(frames[0].left(10)), 0);

        QCOMPARE(boxNameOfCutFile("/d/ferovine_cards.box.coupure-2026-12-15T21-04-05"),
                 QStringLiteral("ferovine_cards"));
        QCOMPARE(boxNameOfCutFile("ferovine_games.box.coupure-2026-12-15T21-04-05-2"),
                 QStringLiteral("ferovine_games"));
        // A box file itself and the cut of something that is not a box both give an empty name.
        QCOMPARE(boxNameOfCutFile("ferovine_cards.box"), QString());
        QCOMPARE(boxNameOfCutFile("notes.txt.coupure-2026-12-15T21-04-05"), QString());
        const QDateTime moment(QDate(2026, 12, 15), QTime(21, 4, 5));
        const QString first = cutFilePath(path("x.box"), moment);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("x.box.coupure-2026-12-15T21-04-05"));
        // The first name has to exist on disk for the second call to add -2. Two cuts within the
        // same second thus get separate files and the earlier one is not overwritten.
        QVERIFY(writeFile(first, "x"));
        QCOMPARE(QFileInfo(cutFilePath(path("x.box"), moment)).fileName(),
                 QStringLiteral("x.box.coupure-2026-12-15T21-04-05-2"));
    }

    // The last frame cut at every byte: the frames before it stay, the file
    // is cut back to them.
    void tornLastFrame()
    {
        writeCards("torn", 1);
        auto prize = std::make_shared<Prize>("Lot", "Moi", 1.5, PrizeStatus::validated, 1);
        m_store->open("torn")->put(prize->id, prize);
        m_store->closeAll();
        const QByteArray file = readFile(path("torn.box"));
        const auto report = readBoxReport(path("torn.box"), *m_store->adapters());
        // The split at the offset of the prize's frame lets the loop rebuild the file with the
        // card whole and only the prize torn.
        const QList<QByteArray> frames = {file.left(report.frames[1].offset),
                                          file.mid(report.frames[1].offset)};
        for (qsizetype cut = 0; cut < frames[1].size(); ++cut) {
            QVERIFY(writeFile(path("torn.box"), frames[0] + frames[1].left(cut)));
            // With a cut of 0 the second frame is missing entirely, which is a healthy file, so no
            // recovery message is expected. From one stray byte on there is one.
            if (cut > 0)
                QTest::ignoreMessage(QtInfoMsg, "Recovering corrupted box.");
            auto box = m_store->open("torn");
            QCOMPARE(cardNumbers(*box), QList<qint64>{1});
            QCOMPARE(QFileInfo(path("torn.box")).size(), frames[0].size());
            // The box must be closed before the next round replaces its file. Otherwise open()
            // would return the box that is already open without reading anything.
            box->close();
        }
    }

    // The checksums of these frames are right, so this is not a torn write that could be cut off.
    // Opening must fail with an error and leave the data alone, because cutting here would drop
    // good frames after a mere lack of an adapter.
    void undecodableFrame_data()
    {
        QTest::addColumn<QByteArray>("body"); // key and value, framed with a right checksum
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("large"); // good frames around it make a file of megabytes
        const QString short_ = QStringLiteral("Not enough bytes available.");
        QTest::newRow("key kind 2") << QByteArray("0201") << "Unsupported key type. Frame might be corrupted." << false;
        QTest::newRow("unregistered kind")
            << QByteArray("01016163") << "Cannot read, unknown typeId: 99. Did you forget to register an adapter?" << false;
        QTest::newRow("empty frame") << QByteArray("") << short_ << false;
        QTest::newRow("key past the frame") << QByteArray("010561") << short_ << false;
        QTest::newRow("text past the frame") << QByteArray("01016104ff00000041") << short_ << false;
        // The word "price" is not hex but a marker: the test below builds this frame from a real
        // card.
        QTest::newRow("card price as integer") << QByteArray("price") << "Type error: field 15 (price) of "
                                                                         "LottoCard must be a real number or absent." << false;
        QTest::newRow("unregistered kind, large file")
            << QByteArray("01016163") << "Cannot read, unknown typeId: 99. Did you forget to register an adapter?"
            << true;
        QTest::newRow("text past the frame, large file") << QByteArray("01016104ff00000041") << short_ << true;
    }
    void undecodableFrame()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, large);
        const QList<QByteArray> frames = writeCards("broken", large ? 400 : 1, large ? 4000 : 64);
        QByteArray bad;
        if (body == "price") {
            ValueWriter w(*m_store->adapters());
            w.write(Value(makeCard(5)));
            bad = QByteArray::fromHex("010178") + w.buffer();
            // The encoded card ends with the field number 15 and the byte for an absent price.
            // That byte is replaced by an integer value, which the reader has to refuse. The check
            // stops the test if the card's layout changes and the patch would hit something else.
            QVERIFY(bad.endsWith(QByteArray::fromHex("0f00")));
            bad.chop(1);
            bad += QByteArray::fromHex("010000000000000040");
        } else {
            bad = QByteArray::fromHex(body);
        }
        // Large files are decoded on several threads: the error is still the
        // first one in file order, never a later frame's.
        const QByteArray good = large ? frames.join() : frames[0];
        // A second bad frame with another error ends the file. If the result of a later thread
        // won, the message would be the one about the key type.
        const QByteArray file = good + frameAround(bad) + good + frameAround(QByteArray::fromHex("0201"));
        QVERIFY(writeFile(path("broken.box"), file));

        QCOMPARE(errorOf([&] { m_store->open("broken"); }), message);
        QVERIFY(!m_store->isOpen("broken"));
        // A refused opening leaves the file byte for byte as it was and removes its lock, so it
        // can be tried again, for instance once the adapter is registered.
        QCOMPARE(readFile(path("broken.box")), file);
        QVERIFY(!QFileInfo::exists(path("broken.lock")));
    }

    // Megabytes of frames are decoded on several threads, then applied in
    // file order: later frames still supersede and delete earlier ones.
    void largeBoxAppliesFramesInOrder()
    {
        writeCards("big", 400, 4000);
        {
            auto store = newStore();
            auto box = store->open("big");
            box->put(QStringLiteral("card-7"), makeCard(1000, 4000));
            box->remove(QStringLiteral("card-9"));
            box->close();
        }
        // Guards the test itself: should records become smaller, the file might no longer be large
        // enough for the threaded decoding.
        QVERIFY(QFileInfo(path("big.box")).size() > 2 * 1024 * 1024);
        auto store = newStore();
        auto box = store->open("big");
        const QList<qint64> numbers = cardNumbers(*box);
        // Card 7 is replaced by number 1000 and card 9 is deleted, so 400 cards become 399. Each
        // of the two changes counts once as a dropped entry.
        QCOMPARE(numbers.size(), 399);
        QVERIFY(numbers.contains(1000) && !numbers.contains(7) && !numbers.contains(9));
        QCOMPARE(box->deletedEntries(), 2);
        box->close();
    }

    void compactionFileAtOpening()
    {
        // Beside the box file: a compaction cut short; it is dropped.
        const QList<QByteArray> frames = writeCards("pair", 2);
        // The left-over holds just one frame. If it were used instead of the box file, card 2
        // would be missing below.
        QVERIFY(writeFile(path("pair.boxc"), frames[0]));
        auto box = m_store->open("pair");
        QCOMPARE(cardNumbers(*box), (QList<qint64>{1, 2}));
        QVERIFY(!QFileInfo::exists(path("pair.boxc")));

        // Alone: a crash during the rename; it becomes the box file.
        QVERIFY(QFile::rename(path("pair.box"), path("alone.boxc")));
        QTest::ignoreMessage(QtInfoMsg, "Restoring compacted file.");
        box = m_store->open("alone");
        QCOMPARE(cardNumbers(*box), (QList<qint64>{1, 2}));
        QVERIFY(!QFileInfo::exists(path("alone.boxc")));
        // The restored file is taken over unchanged, not written anew.
        QCOMPARE(readFile(path("alone.box")), frames.join());
    }

    // Whoever still holds a closed box keeps a valid object, but reads and writes through it throw
    // the same error. Only a new open() gives access to the data again.
    void closingAndDeleting()
    {
        auto box = m_store->open("closing");
        box->put("k", 1);
        box->close();
        QVERIFY(!box->isOpen());
        QVERIFY(!m_store->isOpen("closing"));
        QVERIFY(!QFileInfo::exists(path("closing.lock")));
        const QString closed = QStringLiteral("Box has already been closed.");
        QCOMPARE(errorOf([&] { box->values(); }), closed);
        QCOMPARE(errorOf([&] { box->count(); }), closed);
        QCOMPARE(errorOf([&] { box->put("k", 2); }), closed);
        QCOMPARE(errorOf([&] { box->putMany({{"k", 2}}); }), closed);
        QCOMPARE(errorOf([&] { box->remove("k"); }), closed);
        QCOMPARE(errorOf([&] { box->removeMany({"k"}); }), closed);
        box->close(); // again: nothing happens
        // The value is still 1: the refused writes above did not reach the file.
        QCOMPARE(m_store->open("closing")->get("k"), std::optional<Value>(1));

        auto other = m_store->open("other");
        m_store->closeAll();
        QVERIFY(!box->isOpen() || !other->isOpen());
        QVERIFY(!m_store->isOpen("closing") && !m_store->isOpen("other"));
        QVERIFY(!QFileInfo::exists(path("other.lock")));

        // An open box: closed, then its files go, a left-over compaction file too.
        box = m_store->open("closing");
        // The box file and lock exist because the box is open. The compaction file is added by
        // hand so that the deletion has all three to remove.
        QVERIFY(writeFile(path("closing.boxc"), "x"));
        m_store->deleteFiles("CLOSING");
        QVERIFY(!box->isOpen());
        QCOMPARE(errorOf([&] { box->count(); }), closed);
        QVERIFY(QDir(m_dir->path()).entryList({"closing*"}, QDir::Files).isEmpty());
        // A closed box: every file that exists goes.
        QVERIFY(writeFile(path("other.boxc"), "x") && writeFile(path("other.lock"), ""));
        m_store->deleteFiles("other");
        QVERIFY(QDir(m_dir->path()).entryList({"other*"}, QDir::Files).isEmpty());
        // Deleting a box that does not exist raises no error. Opening a deleted one creates it
        // again, empty.
        m_store->deleteFiles("never-made");
        QCOMPARE(m_store->open("closing")->count(), 0);
    }

    // A linked record belongs to one place, a box and a key. Storing it there again is allowed,
    // while any other place is refused, as changes to one object would otherwise concern two
    // stored entries.
    void boxLinks()
    {
        auto cards = m_store->open(CardsBoxName);
        auto card = makeCard(1);
        cards->put(card->id, card);
        QVERIFY(card->boxLink && card->boxLink->box == CardsBoxName && card->boxLink->key == card->id);
        cards->put(card->id, card); // same place: fine
        const qint64 length = cards->fileLength();

        const QString refused = QStringLiteral("This record is already stored in box \"ferovine_cards\" "
                                               "under key \"%1\"; it cannot be stored in box \"%2\" under key \"%3\".");
        QCOMPARE(errorOf([&] { cards->put("elsewhere", card); }),
                 refused.arg(card->id, CardsBoxName, "elsewhere"));
        auto other = m_store->open("other_cards");
        QCOMPARE(errorOf([&] { other->put(card->id, card); }), refused.arg(card->id, "other_cards", card->id));
        // One object under two keys in one call: refused whole.
        auto fresh = makeCard(2);
        QVERIFY(!errorOf([&] { cards->putMany({{fresh->id, fresh}, {"second", fresh}}); }).isEmpty());
        // The refusal must come before any effect: the first of the two entries gets no link, and
        // count and file length stay the same.
        QVERIFY(!fresh->boxLink);
        QCOMPARE(cards->count(), 1);
        QCOMPARE(cards->fileLength(), length);
        QCOMPARE(other->count(), 0);

        // Stored again after the box was closed and opened (undo after leaving a page).
        cards->remove(card->id);
        m_store->closeAll();
        cards = m_store->open(CardsBoxName);
        // After being removed and its box closed, the old object can be stored in the newly opened
        // box, although that is a different Box object.
        cards->put(card->id, card);
        QCOMPARE(cards->count(), 1);
        // Prizes are linked too; games are not.
        auto prize = std::make_shared<Prize>("Lot", "", 1.0, std::nullopt, std::nullopt);
        auto prizes = m_store->open(PrizesBoxName);
        prizes->put(prize->id, prize);
        QVERIFY(!errorOf([&] { prizes->put("x", prize); }).isEmpty());
        auto game = std::make_shared<Game>(1, "", "", "", false, false, "draft", QList<qint64>{}, "");
        auto games = m_store->open(GamesBoxName);
        // The same game is accepted under two keys, where a prize was refused just above.
        games->put("a", game);
        games->put("b", game);
        QCOMPARE(games->count(), 2);
    }

    void unknownValueTypeWritesNothing()
    {
        auto box = m_store->open("unknown");
        box->put("k", 1);
        const QByteArray before = readFile(box->filePath());
        const QString error = errorOf([&] {
            // The first entry could be written, but the second has a type without an adapter. The
            // whole batch is refused before the file is touched, so "a" must not show up either.
            box->putMany({{"a", 2}, {"b", std::make_shared<Stranger>()}});
        });
        // Only the ends of the message are compared, which leaves open how the type's full name is
        // spelled.
        QVERIFY2(error.startsWith("Cannot write, unknown type: ") &&
                     error.endsWith("Stranger. Did you forget to register an adapter?"),
                 qPrintable(error));
        QCOMPARE(box->keys(), QList<BoxKey>{"k"});
        QCOMPARE(readFile(box->filePath()), before);
    }

    // A write that fails leaves file and memory as they were.
    void failedWrite_data()
    {
        QTest::addColumn<bool>("failFlush"); // else the write stops half-way
        QTest::addColumn<QString>("op");
        // Both ways of failing are combined with the three kinds of write, which makes six rows.
        for (bool flush : {false, true})
            for (const char *op : {"new key", "stored again", "delete"})
                QTest::addRow("%s, %s", flush ? "flush fails" : "short write", op) << flush << QString(op);
    }
    void failedWrite()
    {
        QFETCH(bool, failFlush);
        QFETCH(QString, op);
        auto box = m_store->open("failing");
        for (int i = 1; i <= 3; ++i)
            box->put(QStringLiteral("card-%1").arg(i), makeCard(i));
        // Supersedes card-1, so that the counter is already 1 and a wrong reset to zero after the
        // failure would be noticed.
        box->put("card-1", makeCard(10));
        const QByteArray before = readFile(box->filePath());
        const QList<BoxKey> keys = box->keys();
        const QList<qint64> numbers = cardNumbers(*box);
        const int deleted = box->deletedEntries();

        fileio::Hooks hooks;
        if (failFlush) {
            // Here the bytes do reach the file and only the flush fails. The complete new frames
            // must be removed again, or they would come back at the next opening although the
            // caller was told of an error.
            hooks.sync = [](int) {
                errno = EIO;
                return -1;
            };
        } else {
            // Half of the bytes are really written before the error is returned, as on a full
            // disk. The file then ends in a torn frame that has to be cut away.
            hooks.write = [](int fd, const char *data, qint64 size, qint64 offset) -> qint64 {
                if (size > 1 && ::pwrite(fd, data, size_t(size / 2), offset) < 0)
                    return -1;
                errno = ENOSPC;
                return -1;
            };
        }
        fileio::setHooksForTesting(hooks);
        const QString error = errorOf([&] {
            if (op == "new key")
                box->putMany({{"card-4", makeCard(4)}, {"card-5", makeCard(5)}});
            else if (op == "stored again")
                box->put("card-2", makeCard(20));
            else
                box->removeMany({"card-1", "card-3"});
        });
        // Real writing must be back before the later put, and before any check that could leave
        // the test early.
        fileio::setHooksForTesting({});
        QVERIFY2(error.contains(failFlush ? "Input/output error" : "No space left on device"),
                 qPrintable(error));
        QCOMPARE(readFile(box->filePath()), before);
        QCOMPARE(box->keys(), keys);
        QCOMPARE(cardNumbers(*box), numbers);
        QCOMPARE(box->deletedEntries(), deleted);
        QCOMPARE(box->fileLength(), before.size());

        // The next write has to start exactly where the good frames end. A wrong offset would
        // leave a gap or remains of the failed write, and reopening would lose the card. The key
        // card-6 sorts last, so its number is simply appended.
        box->put("card-6", makeCard(6));
        box->close();
        box = m_store->open("failing");
        QCOMPARE(cardNumbers(*box), numbers + QList<qint64>{6});
    }

    void fileReport()
    {
        auto box = m_store->open("report");
        box->put("a", 1);
        box->put("b", 2);
        box->put("a", 3);
        box->remove("b");
        box->close();
        QByteArray file = readFile(path("report.box"));
        const qint64 valid = file.size();
        // Five bytes of a frame are a full length field and one byte more, so the report sees a
        // damaged tail that starts right after the valid part.
        file += frameAround("x").left(5);
        QVERIFY(writeFile(path("report.box"), file));

        auto report = readBoxReport(path("report.box"), *m_store->adapters());
        QCOMPARE(report.fileSize, file.size());
        QCOMPARE(report.frames.size(), 4);
        // Of four frames, the second "a" is live, the first one is superseded, and "b" is deleted
        // by the last frame.
        QCOMPARE(report.liveEntries, 1);
        QCOMPARE(report.supersededEntries, 1);
        QCOMPARE(report.deletedEntries, 1);
        QCOMPARE(report.damagedTailAt, std::optional<qint64>(valid));
        QCOMPARE(report.frames[2].key, QStringLiteral("a"));
        QVERIFY(report.frames[2].current && !report.frames[0].current);
        QCOMPARE(report.frames[2].valueKind, 1);
        QVERIFY(report.frames[3].deletion);
        QVERIFY(!report.errorAt && !report.lockFilePresent && !report.compactionFilePresent);
        // Unlike opening the box, making a report repairs nothing: the damaged tail is still
        // there, and no lock file is created.
        QCOMPARE(readFile(path("report.box")), file);
        QVERIFY(!QFileInfo::exists(path("report.lock")));

        // This tail has a right checksum but a key kind that cannot be read, so it is reported as
        // an error with its offset and not as a damaged tail.
        QVERIFY(writeFile(path("report.box"), file.left(valid) + frameAround(QByteArray::fromHex("0301"))));
        report = readBoxReport(path("report.box"), *m_store->adapters());
        QCOMPARE(report.errorAt, std::optional<qint64>(valid));
        QCOMPARE(report.error, QStringLiteral("Unsupported key type. Frame might be corrupted."));
        QVERIFY(!errorOf([&] { readBoxReport(path("none.box"), *m_store->adapters()); }).isEmpty());
    }

    void concurrentOpenSharesTheBox()
    {
        constexpr int Threads = 8;
        // The latch holds the threads until all eight are running, so that their calls to open()
        // come as close together as possible.
        std::latch start(Threads);
        std::vector<std::shared_ptr<Box>> boxes(Threads);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                // Each thread writes only its own slot of a vector that was sized beforehand, so
                // no lock is needed. The slots are read after the joins.
                boxes[t] = m_store->open("Shared");
            });
        for (auto &th : threads)
            th.join();
        for (const auto &b : boxes)
            QCOMPARE(b, boxes[0]);
    }

    // Writers store, store again and delete (so compactions run) while a
    // reader reads; every value is kept and the file stays whole.
    void concurrentWrites()
    {
        constexpr int Writers = 4;
        constexpr int Keys = 30;
        constexpr int Rounds = 2;
        auto box = m_store->open("busy");
        std::atomic<bool> done{false};
        // The reader only counts its errors, and the check is made in the main thread, because a
        // QtTest check that fails in another thread would merely leave that thread's function.
        std::atomic<int> readerErrors{0};
        std::thread reader([&] {
            while (!done) {
                const auto values = box->values();
                for (const Value &v : values)
                    if (!v.record<LottoCard>())
                        ++readerErrors;
            }
        });
        std::vector<std::thread> writers;
        for (int w = 0; w < Writers; ++w)
            writers.emplace_back([&, w] {
                for (int round = 0; round < Rounds; ++round)
                    for (int k = 0; k < Keys; ++k) {
                        // Each writer has its own keys, so the final value of a key does not
                        // depend on how the threads interleave.
                        const QString key = QStringLiteral("w%1-k%2").arg(w).arg(k);
                        // The number tells writer, round and key: writer 1, round 1 and key 5 give
                        // 1105. With fewer than 100 keys these parts cannot overlap.
                        box->put(key, makeCard(w * 1000 + round * 100 + k));
                        // Every fourth key also stores and deletes a temporary entry, which adds
                        // dropped entries while the other writers are busy.
                        if (k % 4 == 0)
                            box->putMany({{key + "-tmp", makeCard(0)}});
                        if (k % 4 == 0)
                            box->remove(key + "-tmp");
                    }
            });
        for (auto &th : writers)
            th.join();
        // The reader runs until all writers have finished, so it is active during the compactions.
        // It must be joined before its error count is read.
        done = true;
        reader.join();
        QCOMPARE(readerErrors.load(), 0);

        QList<qint64> expected;
        for (int w = 0; w < Writers; ++w)
            for (int k = 0; k < Keys; ++k)
                expected.append(w * 1000 + (Rounds - 1) * 100 + k);
        std::sort(expected.begin(), expected.end());
        const auto sorted = [](QList<qint64> l) {
            std::sort(l.begin(), l.end());
            return l;
        };
        QCOMPARE(sorted(cardNumbers(*box)), expected);
        // Without a compaction the counter would hold every value stored
        // again and every deletion.
        const int dropped = Writers * Keys * (Rounds - 1) + Writers * Rounds * (Keys / 4 + 1);
        // Without compaction, 4 * 30 * 1 = 120 values stored again and 4 * 2 * 8 = 64 deletions
        // would make 184. A lower counter proves that at least one compaction ran during the
        // writes.
        QVERIFY(box->deletedEntries() < dropped);
        box->close();
        const auto report = readBoxReport(path("busy.box"), *m_store->adapters());
        QVERIFY(!report.damagedTailAt && !report.errorAt);
        QCOMPARE(report.liveEntries, Writers * Keys);
        // Reading the box back from disk must give the same values as memory, which shows that
        // compactions lost no write made at the same time.
        QCOMPARE(sorted(cardNumbers(*m_store->open("busy"))), expected);
    }
};

FEROVINE_TEST_MAIN(TestBox)
#include "tst_box.moc"
