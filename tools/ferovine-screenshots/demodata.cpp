/*
 * Builds a fixed demo evening in an empty store, then makes a logo and two card PDFs to go with
 * it. The store is filled first, because the PDF writers read the cards box back: one prints its
 * lowest-numbered cards, the other numbers a new planche after its highest card. The caller passes
 * the path of the drawn logo on to both. Grids come from generators with constant seeds. Problems
 * are returned as values: false with a reason, an empty path, or a message.
 */
#include "demodata.h"

#include "models/game.h"
#include "models/lottocard.h"
#include "models/planche.h"
#include "models/prize.h"
#include "store/boxstore.h"

#include "cards/cardprintjob.h"
#include "models/error.h"
#include "models/qrcode.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace ferovine {

bool fillDemoEvening(BoxStore &store, QString *why)
{
    const auto games = store.open(QString::fromLatin1(GamesBoxName));
    const auto cards = store.open(QString::fromLatin1(CardsBoxName));
    const auto prizes = store.open(QString::fromLatin1(PrizesBoxName));
    // The three boxes are counted before the first write, so a refusal leaves their records
    // untouched. The reason is written through the pointer unchecked, so it must not be null.
    if (games->count() || cards->count() || prizes->count()) {
        *why = QStringLiteral("the boxes in %1 already hold records").arg(store.directory());
        return false;
    }

    const QList<std::pair<QString, QString>> evening{
        {GameType::Quine, QStringLiteral("Partie 1")},
        {GameType::DoubleQuine, QStringLiteral("Partie 2")},
        {GameType::FullCard, QStringLiteral("Partie 3")},
        {GameType::Quine, QStringLiteral("Partie 4")},
        {GameType::FullCard, QStringLiteral("Partie 5")},
        {GameType::Other, QStringLiteral("Partie enfants")}};
    // The first game is already played, with its winners.
    QList<std::pair<BoxKey, Value>> gameEntries;
    for (qsizetype i = 0; i < evening.size(); ++i) {
        // Index 0 becomes game 1, the one marked Done and given a winners text; games 2 to 6 stay
        // Draft with an empty one. The pairs hold the type first, but the constructor receives the
        // title first.
        const bool played = i == 0;
        auto game = std::make_shared<Game>(
            i + 1, evening[i].second, evening[i].first, QString(), played, played,
            played ? GameState::Done : GameState::Draft, QList<qint64>{}, QStringLiteral("Ligne du milieu"),
            true,
            played ? QStringLiteral("Carton n°12 (Acheteur 12), Carton n°57 (Acheteur 57), "
                                    "Carton n°140 (Acheteur 140)")
                   : QString());
        gameEntries.append({game->id, game});
    }
    games->putMany(gameEntries);

    // A fixed seed: the same grids at every run, so pictures compare.
    QRandomGenerator random(20240714);
    QList<std::pair<BoxKey, Value>> cardEntries;
    for (int n = 1; n <= 240; ++n) {
        // Cards 1 to 187 are sold, 188 to 220 printed and 221 to 240 new. The winners named in the
        // first game (12, 57 and 140) must stay within the sold range, where card n has the buyer
        // "Acheteur n". A sold card costs 10 when n is a multiple of 4, otherwise 3: 46 cards at
        // 10 and 141 at 3 make 883.
        const bool sold = n <= 187;
        auto card = std::make_shared<LottoCard>(
            n, QStringLiteral("Lot du 14 juillet"), QStringLiteral("2024-07-01"),
            sold ? CardState::Sold : (n <= 220 ? CardState::Printed : CardState::New),
            QStringLiteral("Comité des fêtes"),
            sold ? std::optional<QString>(QStringLiteral("Acheteur %1").arg(n)) : std::nullopt,
            false, std::nullopt, std::nullopt,
            sold ? std::optional<double>(n % 4 == 0 ? 10.0 : 3.0) : std::nullopt);
        // One generator serves the whole loop, so a grid depends on the draws made for the cards
        // before it. An extra draw or a changed order alters the grids that follow.
        card->numbersList = LottoCard::generateCardNumbers([&random](quint32 below) { return random.bounded(below); });
        cardEntries.append({card->id, card});
    }
    cards->putMany(cardEntries);

    // Five of the eight lots are validated, two pending and one draft, so each of these states has
    // an example.
    const QList<std::tuple<QString, QString, double, PrizeStatus>> lots{
        {QStringLiteral("Téléviseur 43 pouces"), QStringLiteral("Électro Centre"), 279.0, PrizeStatus::validated},
        {QStringLiteral("Bon d'achat boucherie"), QStringLiteral("Boucherie Martin"), 50.0, PrizeStatus::validated},
        {QStringLiteral("Panier garni"), QStringLiteral("Épicerie du village"), 35.5, PrizeStatus::validated},
        {QStringLiteral("Robot pâtissier"), QStringLiteral("Maison Plus"), 89.9, PrizeStatus::pending},
        {QStringLiteral("Vélo enfant"), QStringLiteral("Cycles Duval"), 119.0, PrizeStatus::validated},
        {QStringLiteral("Jambon sec"), QStringLiteral("Ferme des Ormes"), 42.0, PrizeStatus::draft},
        {QStringLiteral("Cafetière"), QStringLiteral("Maison Plus"), 24.99, PrizeStatus::validated},
        {QStringLiteral("Lot de bouteilles"), QStringLiteral("Cave Saint-Jean"), 30.0, PrizeStatus::pending}};
    QList<std::pair<BoxKey, Value>> prizeEntries;
    qint64 number = 0;
    for (const auto &[name, provider, price, status] : lots) {
        // The increment comes before the use, so the lots are numbered 1 to 8 in list order.
        auto prize = std::make_shared<Prize>(name, provider, price, status, ++number);
        prizeEntries.append({prize->id, prize});
    }
    prizes->putMany(prizeEntries);
    store.closeAll();
    return true;
}

QString writeDemoLogo(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QString();
    QImage logo(720, 300, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels. Clearing them also keeps the corners outside the
    // rounded rectangle transparent.
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1e, 0x6f, 0x5c));
    p.drawRoundedRect(QRectF(0, 0, 720, 300), 60, 60);
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawEllipse(QRectF(40, 40, 220, 220));
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(70);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(290, 40, 410, 110), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Comité"));
    p.drawText(QRectF(290, 150, 410, 110), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("des fêtes"));
    // The initials take the background's green and the same rectangle as the disc, which centres
    // them on it. The painter keeps its own copy of the font, so the new size needs another
    // setFont.
    p.setPen(QColor(0x1e, 0x6f, 0x5c));
    font.setPixelSize(120);
    p.setFont(font);
    p.drawText(QRectF(40, 40, 220, 220), Qt::AlignCenter, QStringLiteral("CF"));
    p.end();
    const QString path = QDir(folder).filePath(QStringLiteral("logo_comite.png"));
    return logo.save(path) ? path : QString();
}

QString writeDemoCardsPdf(BoxStore &store, int count, const QString &logoPath, const QString &pdfPath)
{
    QList<std::shared_ptr<LottoCard>> cards = store.open(QString::fromLatin1(CardsBoxName))->valuesOf<LottoCard>();
    // Sorting by number makes the cut below take the lowest numbers, whatever order the box
    // returns. A count beyond the end takes the whole list.
    std::sort(cards.begin(), cards.end(), [](const auto &a, const auto &b) { return a->number < b->number; });
    QList<PrintedCard> printed;
    for (const auto &card : cards.mid(0, count))
        printed.append({card->number, card->numbersList, card->batch, card->title,
                        qrPayloadText(card->number, card->numbersList), std::nullopt});
    CardPrintResources resources;
    CardPdfOptions options = resources.options();
    options.logoPath = logoPath;
    try {
        // A warning and a caught error's message leave through the same return value, so the
        // caller cannot tell them apart; an empty string means neither occurred.
        const QString warning = writeCardsPdf(pdfPath, printed, options);
        return warning;
    } catch (const Error &e) {
        return e.message();
    }
}

QString writeDemoPlanchePdf(BoxStore &store, const QString &logoPath, const QString &pdfPath)
{
    const QList<std::shared_ptr<LottoCard>> cards = store.open(QString::fromLatin1(CardsBoxName))->valuesOf<LottoCard>();
    // Ends one past the highest number in the box: 241 after the full demo fill, or 1 when the box
    // is empty.
    qint64 next = 1;
    for (const auto &card : cards)
        next = std::max(next, card->number + 1);
    // A fixed seed: the same planche at every run.
    QRandomGenerator random(14071789);
    const QList<Grid> grids = generatePlanche(PlancheOfSix, [&random](quint32 below) { return random.bounded(below); });
    QList<PrintedCard> printed;
    // The number printed and the one in the QR payload must both be next + k, while seats count
    // from 1. These cards go into the PDF without being stored in the box.
    for (int k = 0; k < PlancheOfSix; ++k)
        printed.append({next + k, grids.at(k), QStringLiteral("Lot du 14 juillet"),
                        cards.isEmpty() ? QString() : cards.first()->title,
                        qrPayloadText(next + k, grids.at(k)), PlancheSeat{1, k + 1, PlancheOfSix}});
    CardPrintResources resources;
    CardPdfOptions options = resources.options();
    options.logoPath = logoPath;
    // Keeps the six cards together on one page; the screenshot driver renders just page 1 of this
    // PDF.
    options.layout = PrintLayout::SixPerPage;
    try {
        return writeCardsPdf(pdfPath, printed, options);
    } catch (const Error &e) {
        return e.message();
    }
}

} // namespace ferovine
