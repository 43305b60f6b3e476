// Store figures: a box of 10 000 cards with their QR pictures against the
// same encoded records kept as blobs in SQLite (WAL, synchronous=FULL).
#include "bench.h"
#include "child.h"

#include "models/lottocard.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "store/frame.h"
#include "store/valuereader.h"
#include "store/valuewriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtEndian>
#include <sqlite3.h>

#include <algorithm>
#include <numeric>
#include <memory>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

using ferovine::LottoCard;

// Builds a full record, QR picture included, so that both stores carry records of realistic size.
// The picture is generated last, once the numbers are in place.
std::shared_ptr<LottoCard> generatedCard(qint64 number)
{
    auto card = std::make_shared<LottoCard>(number, QStringLiteral("Série 1"), QString(),
                                            ferovine::CardState::New,
                                            QStringLiteral("Comité des fêtes"), std::nullopt, false);
    card->numbersList = LottoCard::generateCardNumbers();
    card->flatNumbersList = LottoCard::flattenNumbersList(card->numbersList);
    card->qrcodeImageBytes = card->generateQrCodeImage();
    return card;
}

// Accepts DONE and ROW beside OK because results of sqlite3_step come through here too. The
// message is read from the connection, so call it before anything else is run on db.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void exec(sqlite3 *db, const char *sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }

// The caller closes the connection. WAL mode stays with the file, but synchronous belongs to the
// connection, so it has to be set again at each opening.
sqlite3 *openSqlite(const QString &path)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(QFile::encodeName(path).constData(), &db), db, "open");
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=FULL");
    return db;
}

// Encodes with the store's own writer and adapters, so the blobs in SQLite hold the values in the
// same encoding and selectAll can decode them with ValueReader.
QByteArray encoded(const ferovine::AdapterTable &adapters, const ferovine::Value &value)
{
    ferovine::ValueWriter writer(adapters);
    writer.write(value);
    return writer.buffer();
}

void insert(sqlite3_stmt *stmt, sqlite3 *db, const QString &id, const QByteArray &blob)
{
    const QByteArray key = id.toUtf8();
    // A statement that has been stepped must be reset before SQLite accepts new bindings.
    sqlite3_reset(stmt);
    // SQLITE_TRANSIENT makes SQLite copy the bytes: the bindings outlast this call, while key ends
    // with it.
    sqlite3_bind_text(stmt, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 2, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    // Outside an explicit transaction this step also commits, which the one-row timings rely on.
    check(sqlite3_step(stmt), db, "insert");
}

qint64 fileSize(const QString &path) { return QFileInfo(path).size(); }

// The physical floor of opening a box: the file read whole, cut into frames
// by their length fields, and every frame checked and decoded on all cores;
// no index is built. Returns the number of values decoded.
qsizetype bareParallelDecode(const QString &path, const ferovine::AdapterTable &adapters)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("box file not readable");
    const QByteArray data = file.readAll();
    std::vector<std::pair<qsizetype, qsizetype>> frames;
    qsizetype at = 0;
    // The length field counts itself, since it is also the step to the next frame. Frames of 100
    // and 200 bytes give the pairs (0, 100) and (100, 200) and end with at = 300. The loop needs
    // four readable bytes, and stops at a length that is too small or runs past the end.
    while (at + 4 <= data.size()) {
        const quint32 length = qFromLittleEndian<quint32>(data.constData() + at);
        if (length < quint32(ferovine::Frame::MinLength) || at + qsizetype(length) > data.size())
            break;
        frames.push_back({at, qsizetype(length)});
        at += qsizetype(length);
    }
    // Trailing bytes or a bad length leave at short of the end. Stopping here keeps a partial
    // decode from being timed as a whole one.
    if (at != data.size())
        throw std::runtime_error("box file not cut into whole frames");
    // The call blocks until all frames are done, so the lambda may refer to data and adapters,
    // which the threads share and only read. Each frame has its own counter, so no lock is needed.
    const std::vector<int> counts = QtConcurrent::blockingMapped<std::vector<int>>(
        frames, [&](const std::pair<qsizetype, qsizetype> &frame) {
            int values = 0;
            // A frame decoded without a value adds 0, so the total counts values and not frames.
            ferovine::scanFrames(data.constData() + frame.first, frame.second, adapters,
                                 [&](ferovine::DecodedFrame &&decoded) { values += decoded.value ? 1 : 0; });
            return values;
        });
    // The qsizetype start value sets the type of the sum; a plain 0 would add up in int.
    return std::accumulate(counts.begin(), counts.end(), qsizetype(0));
}

} // namespace

// Fills both stores with the same cards, times the whole reads, then the single durable writes,
// and last compares file sizes. The reads must come before the writes: their closures throw unless
// they find exactly 10 000 cards, and the writes add more.
void storeFigures()
{
    constexpr int Cards = 10000;
    constexpr int Runs = 7;
    constexpr int Puts = 60;

    QTemporaryDir dir;
    ferovine::BoxStore store;
    store.setDirectory(dir.path());
    ferovine::registerRecordAdapters(store);
    // Taken once the record adapters are registered. The SQLite blobs and the bare decoding both
    // go through this table.
    const auto adapters = store.adapters();

    std::vector<std::shared_ptr<LottoCard>> cards;
    cards.reserve(Cards);
    for (int i = 1; i <= Cards; ++i)
        cards.push_back(generatedCard(i));

    // The box, written in batches of 500 cards per call.
    {
        auto box = store.open(QString::fromLatin1(ferovine::CardsBoxName));
        QList<std::pair<ferovine::BoxKey, ferovine::Value>> batch;
        for (const auto &card : cards) {
            batch.append({card->id, card});
            // Nothing is written after the loop, so Cards has to stay a multiple of 500; 10 000
            // makes 20 calls.
            if (batch.size() == 500) {
                box->putMany(batch);
                batch.clear();
            }
        }
        box->close();
    }
    // The same encoded records as blobs keyed by id.
    const QString sqlitePath = QDir(dir.path()).filePath(QStringLiteral("cards.sqlite"));
    {
        sqlite3 *db = openSqlite(sqlitePath);
        exec(db, "CREATE TABLE cards(id TEXT PRIMARY KEY, data BLOB NOT NULL)");
        sqlite3_stmt *stmt = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO cards VALUES(?, ?)", -1, &stmt, nullptr), db, "prepare");
        // One transaction for all the rows; otherwise each insert would commit and sync by itself.
        // This filling is not timed.
        exec(db, "BEGIN");
        for (const auto &card : cards)
            insert(stmt, db, card->id, encoded(*adapters, card));
        exec(db, "COMMIT");
        sqlite3_finalize(stmt);
        // Moves the rows from the log into the main file and empties the log, so the selects read
        // from the database file.
        exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_close(db);
    }

    // Each side is timed from nothing open to every record decoded in
    // memory; closing and freeing the records happen after the timer.
    const QString cardsBox = QString::fromLatin1(ferovine::CardsBoxName);
    const auto openBox = [&] {
        QElapsedTimer timer;
        timer.start();
        auto box = store.open(cardsBox);
        QList<ferovine::Value> values = box->values();
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (values.size() != Cards)
            throw std::runtime_error("box lost cards");
        box->close();
        return seconds;
    };
    const auto selectAll = [&] {
        QElapsedTimer timer;
        timer.start();
        sqlite3 *db = openSqlite(sqlitePath);
        sqlite3_stmt *stmt = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT id, data FROM cards", -1, &stmt, nullptr), db, "prepare");
        QList<ferovine::Value> values;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The pointer is valid until the next step or the finalize, so the row is decoded
            // before the loop goes on.
            const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, 1));
            ferovine::ValueReader reader(data, sqlite3_column_bytes(stmt, 1), *adapters);
            values.append(reader.read());
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        const double seconds = timer.nsecsElapsed() / 1e9;
        // The loop ends on an error as it does on the last row; the count tells them apart.
        if (values.size() != Cards)
            throw std::runtime_error("SQLite lost cards");
        return seconds;
    };
    const QString boxPath = store.boxFilePath(cardsBox);
    const auto bareDecode = [&] {
        QElapsedTimer timer;
        timer.start();
        const qsizetype values = bareParallelDecode(boxPath, *adapters);
        const double seconds = timer.nsecsElapsed() / 1e9;
        // The decoding counts values in the file, not distinct keys. The two agree here because
        // each card was put once under its own id.
        if (values != Cards)
            throw std::runtime_error("bare decoding lost cards");
        return seconds;
    };
    openBox(); // warm the page cache for all three
    selectAll();
    bareDecode();
    std::vector<double> boxTimes;
    std::vector<double> sqliteTimes;
    std::vector<double> bareTimes;
    for (int i = 0; i < Runs; ++i) { // interleaved, so that a slow spell hits all three
        boxTimes.push_back(openBox());
        sqliteTimes.push_back(selectAll());
        bareTimes.push_back(bareDecode());
    }
    std::sort(boxTimes.begin(), boxTimes.end());
    std::sort(sqliteTimes.begin(), sqliteTimes.end());
    // Seven sorted runs put the median at index 3.
    const double boxOpen = boxTimes[boxTimes.size() / 2];
    const double sqliteSelect = sqliteTimes[sqliteTimes.size() / 2];
    figure(QStringLiteral("store: open box of 10000 cards and read every value"), boxOpen * 1e3, "ms");
    figure(QStringLiteral("store: SQLite select all 10000 and decode"), sqliteSelect * 1e3, "ms");
    // A box read in 40 ms against a select of 100 ms gives 0.4, below the 0.5 passed with it.
    ratio(QStringLiteral("store: box open+read / SQLite select+decode"), boxOpen / sqliteSelect, 0.5);
    const double bare = median(bareTimes);
    figure(QStringLiteral("store: read the file and decode its frames on all cores, no index"), bare * 1e3,
           "ms");
    goal(QStringLiteral("open + read 10000 cards / bare read and decode on all cores"), boxOpen / bare, 1.2,
         QStringLiteral("%1 ms / %2 ms").arg(boxOpen * 1e3, 0, 'f', 1).arg(bare * 1e3, 0, 'f', 1));

    // One durable write of one new card, each in its own call / transaction.
    std::vector<std::shared_ptr<LottoCard>> extra;
    // 120 new cards, numbered 10001 to 10120, made ahead so that drawing their numbers and QR
    // pictures stays out of the timings.
    for (int i = 0; i < 2 * Puts; ++i)
        extra.push_back(generatedCard(Cards + 1 + i));
    auto box = store.open(QString::fromLatin1(ferovine::CardsBoxName));
    // No BEGIN follows, so each insert below is a transaction of its own, synced at its commit.
    sqlite3 *db = openSqlite(sqlitePath);
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO cards VALUES(?, ?)", -1, &stmt, nullptr), db,
          "prepare");
    std::vector<double> boxPuts;
    std::vector<double> sqlitePuts;
    std::vector<double> barePuts;
    const QString boxFile = store.boxFilePath(cardsBox);
    for (int i = 0; i < Puts; ++i) {
        // Even places go to the box and odd ones to SQLite: the first turn puts card 10001 in the
        // box and 10002 in SQLite. Neither side meets an id it already holds.
        const auto &a = extra[size_t(2 * i)];
        const auto &b = extra[size_t(2 * i + 1)];
        const qint64 before = fileSize(boxFile);
        boxPuts.push_back(medianSeconds(1, [&] { box->put(a->id, a); }));
        // The growth of the file is what the put appended. If it goes from 5 000 000 to 5 002 400
        // bytes, the bare write of this turn is 2 400 bytes.
        const qint64 frameBytes = fileSize(boxFile) - before;
        // The encoding is inside the timing, so the SQLite side starts from a card in memory, as
        // the box does.
        sqlitePuts.push_back(medianSeconds(1, [&] { insert(stmt, db, b->id, encoded(*adapters, b)); }));
        barePuts.push_back(appendAndSync(dir.path(), {frameBytes}));
    }
    // Finalized well before the close: sqlite3_close refuses a connection that still has a
    // statement.
    sqlite3_finalize(stmt);
    std::sort(boxPuts.begin(), boxPuts.end());
    std::sort(sqlitePuts.begin(), sqlitePuts.end());
    // For 60 samples this is the 31st, the upper of the two middle ones.
    const double boxPut = boxPuts[boxPuts.size() / 2];
    const double sqlitePut = sqlitePuts[sqlitePuts.size() / 2];
    figure(QStringLiteral("store: one durable put of a card"), boxPut * 1e6, "us");
    figure(QStringLiteral("store: SQLite one-row durable commit"), sqlitePut * 1e6, "us");
    ratio(QStringLiteral("store: box put / SQLite commit"), boxPut / sqlitePut, 0.5);
    const double barePut = median(barePuts);
    figure(QStringLiteral("store: bare append + fdatasync of the same bytes"), barePut * 1e6, "us");
    goal(QStringLiteral("durable put of a card / bare append + fdatasync"), boxPut / barePut, 1.1,
         QStringLiteral("%1 us / %2 us").arg(boxPut * 1e6, 0, 'f', 0).arg(barePut * 1e6, 0, 'f', 0));

    box->close();
    // Folds the 60 single commits into the main file before its size is read.
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
    figure(QStringLiteral("store: box file size"), double(fileSize(store.boxFilePath(QString::fromLatin1(
                                                       ferovine::CardsBoxName)))) / 1e6,
           "MB");
    // The log is added in case it still holds bytes; QFileInfo gives 0 for a file that does not
    // exist. Both sizes cover 10 060 cards.
    figure(QStringLiteral("store: SQLite file size"),
           double(fileSize(sqlitePath) + fileSize(sqlitePath + "-wal")) / 1e6, "MB");
}

} // namespace bench
