#pragma once
// An Evening on a private temporary folder, with a preferences file of its
// own, for the tests of the services, the workflows and the page states:
// seed the boxes, hand the evening to what is tested, then read what the
// files hold.

#include "evening/evening.h"
#include "shell/preferences.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "testsupport/records.h"
#include "testsupport/samplegrid.h"
#include "testsupport/tempstore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace ferovine::test {

class TempEvening {
public:
    TempEvening()
        : m_evening(m_dir.path(), QDir(m_dir.path()).filePath(QStringLiteral("preferences.json")))
    {
    }
    virtual ~TempEvening() { m_evening.closeBoxes(); }
    TempEvening(const TempEvening &) = delete;
    TempEvening &operator=(const TempEvening &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString dir() const { return m_dir.path(); }
    Evening &evening() { return m_evening; }
    BoxStore &store() { return m_evening.store(); }
    Settings &settings() { return m_evening.settings(); }
    Preferences &prefs() { return m_evening.preferences(); }

    // ---- seeding: each record is put into its box (left open) ----
    // A card, sold to Jean by default, with the sample grid of the draw tests.
    std::shared_ptr<LottoCard> addCard(qint64 number, const QString &state = CardState::Sold,
                                       Grid grid = sampleGrid(),
                                       std::optional<QString> buyer = QStringLiteral("Jean"),
                                       QString id = QString(), bool winner = false)
    {
        auto card = std::make_shared<LottoCard>(number, QStringLiteral("A"), QString(), state,
                                                QStringLiteral("Club"), std::move(buyer), winner);
        card->numbersList = std::move(grid);
        if (!id.isEmpty())
            card->id = id; // fixes the card's place in the box's key order
        put(CardsBoxName, card);
        return card;
    }
    std::shared_ptr<Game> addGame(const GameSetup &setup, QString typeManual = QString(),
                                  QStringList prizeIds = {})
    {
        auto game = makeGame(setup, std::move(typeManual), std::move(prizeIds));
        put(GamesBoxName, game);
        return game;
    }
    std::shared_ptr<Prize> addPrize(const QString &name)
    {
        auto prize = std::make_shared<Prize>(name, QString(), 1.0, PrizeStatus::draft, 1);
        put(PrizesBoxName, prize);
        return prize;
    }
    template <class T> void put(const char *boxName, const std::shared_ptr<T> &record)
    {
        store().open(QString::fromLatin1(boxName))->put(BoxKey(record->id), Value(record));
    }
    // Writes `records` into `boxName` under their ids, then closes every box.
    template <class T> void seed(const char *boxName, const QList<std::shared_ptr<T>> &records)
    {
        auto box = store().open(QString::fromLatin1(boxName));
        for (const auto &r : records)
            box->put(BoxKey(r->id), Value(r));
        store().closeAll();
    }

    // ---- reading back ----
    // The records of `boxName` as its file holds them: a copy of the file,
    // read by a fresh store (what is tested may keep the box open).
    template <class T> QList<std::shared_ptr<T>> onDisk(const char *boxName) const
    {
        return recordsOnDisk<T>(m_dir.path(), boxName);
    }
    // The same, after every box was closed (as a fresh start reads them).
    template <class T> QList<std::shared_ptr<T>> stored(const char *boxName)
    {
        store().closeAll();
        return onDisk<T>(boxName);
    }
    template <class T> std::shared_ptr<T> storedRecord(const char *boxName, const QString &id)
    {
        for (const auto &r : stored<T>(boxName))
            if (r->id == id)
                return r;
        return nullptr;
    }
    std::shared_ptr<Game> storedGame(const QString &id) { return storedRecord<Game>(GamesBoxName, id); }
    std::shared_ptr<LottoCard> storedCard(const QString &id) { return storedRecord<LottoCard>(CardsBoxName, id); }

    // The record as it was last written into its open box.
    template <class T> std::shared_ptr<T> written(const char *boxName, const QString &id)
    {
        const auto value = store().openedBox(QString::fromLatin1(boxName))->get(id);
        return value ? value->template record<T>() : nullptr;
    }
    std::shared_ptr<Game> writtenGame(const QString &id) { return written<Game>(GamesBoxName, id); }
    std::shared_ptr<LottoCard> writtenCard(const QString &id) { return written<LottoCard>(CardsBoxName, id); }

    // Length of a box file: it grows with every write.
    qint64 fileLength(const char *boxName)
    {
        return QFileInfo(store().boxFilePath(QString::fromLatin1(boxName))).size();
    }

private:
    QTemporaryDir m_dir;
    Evening m_evening;
};

} // namespace ferovine::test
