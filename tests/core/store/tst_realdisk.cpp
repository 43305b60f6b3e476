// Real refused writes: the system's own file-size limit makes writes fail
// with EFBIG in the middle of a sale, a batch and a draw; the services say so
// in French, the files stay openable and memory equals disk afterwards. Also
// the rules of a failed compaction.
#include "cards/cardbook.h"
#include "draw/drawsession.h"
#include "models/error.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "store/boxstore.h"
#include "store/fileio.h"
#include "testsupport/failingdisk.h"
#include "testsupport/filesizelimit.h"
#include "testsupport/samplegrid.h"
#include "testsupport/tempstore.h"
#include "testsupport/testenv.h"

#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

using namespace ferovine;

namespace {

using CardPtr = std::shared_ptr<LottoCard>;

CardPtr soldableCard(qint64 number)
{
    auto card = std::make_shared<LottoCard>(number, "A", "", CardState::New, "Club", std::nullopt, false);
    card->numbersList = test::sampleGrid();
    return card;
}

QStringList states(QList<CardPtr> cards)
{
    std::sort(cards.begin(), cards.end(), [](auto &a, auto &b) { return a->number < b->number; });
    QStringList out;
    for (const CardPtr &c : cards)
        out.append(QStringLiteral("%1 %2 %3").arg(c->number).arg(c->state, c->buyer.value_or("-")));
    return out;
}

qint64 boxSize(test::TempStore &temp, const char *box)
{
    return QFileInfo(temp.store().boxFilePath(QString::fromLatin1(box))).size();
}

} // namespace

class TestRealDisk : public QObject {
    Q_OBJECT

private slots:
    void saleAndBatchOnAFullDisk()
    {
        test::TempStore temp;
        temp.seed(CardsBoxName, QList<CardPtr>{soldableCard(1), soldableCard(2)});
        CardBook book(temp.store());
        QVERIFY(book.open().ok());

        // The sale: the file may not grow by even a whole frame.
        Outcome sale;
        {
            test::FileSizeLimit limit(boxSize(temp, CardsBoxName) + 10);
            QVERIFY(limit.isSet());
            sale = book.sell(book.cards(), {QStringLiteral("Marie"), {}, {}, {}, QStringLiteral("2")});
        }
        QVERIFY(!sale.ok());
        QVERIFY2(sale.error.contains(QStringLiteral("disque plein")), qPrintable(sale.error));
        QCOMPARE(states(book.cards()), states(temp.onDisk<LottoCard>(CardsBoxName)));
        QCOMPARE(states(book.cards()), (QStringList{"1 Nouveau -", "2 Nouveau -"}));

        // A batch of 1 500 cards: the first chunk fits, the second does not.
        BatchResult batch;
        {
            // Room for one chunk and a half, measured on a batch of its own.
            test::TempStore sample;
            CardBook measure(sample.store());
            QVERIFY(measure.open().ok());
            QVERIFY(measure.generate(QStringLiteral("B"), CardBook::BatchChunk).outcome.ok());
            const qint64 room = boxSize(temp, CardsBoxName) + boxSize(sample, CardsBoxName) * 3 / 2;
            test::FileSizeLimit limit(room);
            batch = book.generate(QStringLiteral("B"), 1500);
        }
        QVERIFY(!batch.outcome.ok());
        QVERIFY2(batch.outcome.error.contains(QStringLiteral("disque plein")), qPrintable(batch.outcome.error));
        QVERIFY(batch.made > 0 && batch.made < 1500);
        QCOMPARE(book.cards().size(), 2 + batch.made);
        QCOMPARE(temp.onDisk<LottoCard>(CardsBoxName).size(), 2 + batch.made);

        // Room again: the same book goes on where it stopped.
        QVERIFY(book.sell({book.cards().first()}, {QStringLiteral("Marie"), {}, {}, {}, QStringLiteral("2")}).ok());
        QCOMPARE(states(book.cards()), states(temp.onDisk<LottoCard>(CardsBoxName)));
        qInfo("écritures refusées (EFBIG) : vente et lot de %d cartons arrêté après %d", 1500, batch.made);
    }

    void drawOnAFullDisk()
    {
        test::TempStore temp;
        temp.seed(CardsBoxName, QList<CardPtr>{[] {
                      auto c = soldableCard(1);
                      c->state = CardState::Sold;
                      return c;
                  }()});
        auto game = std::make_shared<Game>(1, "Partie 1", GameType::Quine, "Jambon", false, false,
                                           GameState::Draft, QList<qint64>{}, "");
        temp.seed(GamesBoxName, QList<std::shared_ptr<Game>>{game});
        DrawSession session(temp.store());
        QVERIFY(session.open().isEmpty());
        QVERIFY(session.addNumber(17).outcome.ok());

        DrawSession::Draw draw;
        {
            test::FileSizeLimit limit(boxSize(temp, GamesBoxName) + 10);
            draw = session.addNumber(42);
        }
        QVERIFY(!draw.outcome.ok());
        QVERIFY2(draw.outcome.error.contains(QStringLiteral("disque plein")), qPrintable(draw.outcome.error));
        QCOMPARE(session.drawnNumbers(), QList<int>{17});
        const auto stored = temp.onDisk<Game>(GamesBoxName);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->drawnNumbersList, QList<qint64>{17});
        QVERIFY(session.addNumber(42).outcome.ok()); // room again
        QCOMPARE(temp.onDisk<Game>(GamesBoxName).first()->drawnNumbersList, (QList<qint64>{17, 42}));
        qInfo("écritures refusées (EFBIG) : tirage");
    }

    // A compaction whose new file cannot be written: the box file keeps every
    // frame, the compaction file stays, the caller hears of it, no second
    // attempt is made while the box stays open, and the next opening drops
    // the compaction file.
    void failedCompaction()
    {
        test::TempStore temp;
        QList<CardPtr> cards;
        for (int n = 1; n <= 100; ++n)
            cards.append(soldableCard(n));
        temp.seed(CardsBoxName, cards);
        auto box = temp.store().open(QString::fromLatin1(CardsBoxName));
        const QString path = box->filePath();

        int compactionWrites = 0;
        fileio::Hooks hooks;
        hooks.write = [&compactionWrites](int fd, const char *data, qint64 size, qint64 offset) -> qint64 {
            if (test::fileNameOf(fd).endsWith(QLatin1Char('c'))) { // "<name>.boxc"
                ++compactionWrites;
                errno = ENOSPC;
                return -1;
            }
            return ::pwrite(fd, data, size_t(size), offset);
        };
        fileio::setHooksForTesting(hooks);
        for (int n = 1; n <= 60; ++n)
            box->remove(BoxKey(cards[n - 1]->id));
        QCOMPARE(compactionWrites, 0);
        const qint64 before = QFileInfo(path).size();
        bool refused = false;
        try {
            box->remove(BoxKey(cards[60]->id)); // the 61st deletion compacts
        } catch (const Error &) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(compactionWrites, 1);
        QCOMPARE(QFileInfo(path).size(), before + 46); // the deletion is on disk, nothing else changed
        QVERIFY(QFileInfo::exists(path + QLatin1Char('c')));
        box->remove(BoxKey(cards[61]->id));
        QCOMPARE(compactionWrites, 1); // not tried again
        fileio::setHooksForTesting({});
        temp.store().closeAll();

        box = temp.store().open(QString::fromLatin1(CardsBoxName));
        QVERIFY(!QFileInfo::exists(path + QLatin1Char('c')));
        QCOMPARE(box->count(), 38);
        qInfo("écritures refusées : compactage (fichier de compactage laissé puis supprimé à l'ouverture)");
    }
};

FEROVINE_TEST_MAIN(TestRealDisk)
#include "tst_realdisk.moc"
