/*
 * Holds the state of the page where lotto cards are made, searched, sold, printed, exchanged and
 * deleted. m_cards is the full list; the model shows it filtered through m_searchIndex, and shared
 * pointers let the list, the marks and the current card refer to the same objects. Operations
 * update the cards in memory and the box, and most failed writes are logged while the page goes
 * on. Generation and printing run on a worker that posts its results back to this object's thread,
 * and m_busy keeps one from starting during the other. start() fills the list, and leave() waits
 * for the worker before the boxes are closed.
 */
#include "cardgenerator.h"
#include "shell/pricetext.h"

#include "homepage.h"
#include "models/error.h"
#include "models/jsonforms.h"
#include "models/qrcode.h"
#include "shell/documentsdir.h"
#include "shell/preferences.h"
#include "store/boxstore.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace ferovine {

namespace {

Q_LOGGING_CATEGORY(lcCards, "ferovine.cards")

constexpr int MaxBatch = 10000;
// Cards made and stored together: one durable append per chunk.
constexpr int GenerationChunk = 500;
// Separates the searched texts of a card in its search entry.
constexpr QChar SearchSeparator(0x1F);

const QString IconResource = QStringLiteral(":/Ferovine/assets/icon/icon.png");

// An empty text stands for a missing folder, so the page can still be built without one.
QString documentsOrEmpty()
{
    try {
        return documentsDirectory();
    } catch (const Error &e) {
        qCWarning(lcCards) << "No documents folder:" << e.message();
        return QString();
    }
}

QString localPath(const QUrl &url)
{
    // A URL that is no file URL is passed on as its text, so a plain path works too.
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

void sortByNumber(QList<CardPtr> &cards)
{
    // Stable, so that cards sharing a number keep their order from one sort to the next.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const CardPtr &a, const CardPtr &b) { return a->number < b->number; });
}

std::optional<qint64> cellValue(const QString &text)
{
    // Blanks around the number are allowed; empty text, or text that is no whole number, gives no
    // value.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool inColumnRange(int column, qint64 value)
{
    // The first column takes 1 to 9 and the last 80 to 90, one more than the others. Between them
    // column c takes 10c to 10c + 9: column 3 takes 30 to 39.
    if (column == 0)
        return value >= 1 && value <= 9;
    if (column == 8)
        return value >= 80 && value <= 90;
    return value >= 10 * column && value <= 10 * column + 9;
}

QString priceText(const std::optional<double> &price)
{
    return QString::number(price.value_or(0.0), 'f', 2);
}

} // namespace

double salePrice(const QString &priceText)
{
    // A text that cannot be read as a price sells the card at 0.
    return readPriceText(priceText).value_or(0.0);
}

CardGeneratorPageState::CardGeneratorPageState(QObject *parent)
    : CardGeneratorPageState(Preferences::instance(), BoxStore::instance(), documentsOrEmpty(),
                             parent)
{
}

CardGeneratorPageState::CardGeneratorPageState(Preferences &prefs, BoxStore &store,
                                               QString documentsDir, QObject *parent)
    : QObject(parent),
      m_prefs(prefs),
      m_store(store),
      m_documentsDir(std::move(documentsDir)),
      m_pdfPath(QDir(m_documentsDir).filePath(CardsPdfFileName))
{
    // This pool does the work on the single cards of a batch. The task that waits for it runs in
    // the global pool, so the waiting never takes one of these threads.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

CardGeneratorPageState::~CardGeneratorPageState()
{
    // The worker refers to this object, so it has to end before the members go. leave() waits for
    // it and also closes the boxes, which is needed only once start() has run.
    if (m_started)
        leave();
    else
        waitForWorkers();
}

void CardGeneratorPageState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_companyName = m_prefs.getString(PrefKey::companyName).value_or(QString());
    try {
        const QString name = QString::fromLatin1(CardsBoxName);
        // A box that is already open in the store is shared rather than opened a second time.
        m_box = m_store.isOpen(name) ? m_store.openedBox(name) : m_store.open(name);
        m_cards = m_box->valuesOf<LottoCard>();
        sortByNumber(m_cards);
    } catch (const std::exception &e) {
        // The page still opens, with whatever it could read.
        qCWarning(lcCards) << "Cards box not read:" << e.what();
    }
    QFile icon(IconResource);
    if (icon.open(QIODevice::ReadOnly))
        m_logoImageBytes = icon.readAll();
    // The index is filled before refilter(), which looks the cards up in it when there is a search
    // text.
    for (const CardPtr &card : std::as_const(m_cards))
        indexCard(card);
    refilter();
    m_initialized = true;
    emit initializedChanged();
}

void CardGeneratorPageState::waitForWorkers()
{
    // The flag makes a generation stop after its current chunk. A print has no flag, so it is
    // waited for to its end.
    if (m_cancel)
        m_cancel->store(true);
    m_worker.waitForFinished();
}

void CardGeneratorPageState::leave()
{
    if (m_left)
        return;
    // Set first, so that the call from the destructor does nothing after an earlier one.
    // undoDelete() reads it too, to know that a box it reopens must be closed again.
    m_left = true;
    // The worker may be writing to the box, so it has to finish before the box is let go and
    // closed.
    waitForWorkers();
    m_box.reset();
    try {
        m_store.closeAll();
    } catch (const std::exception &e) {
        qCDebug(lcCards) << "Closing the boxes failed:" << e.what();
    }
}

QString CardGeneratorPageState::website()
{
    return HomePageState::websiteUrl().host();
}

void CardGeneratorPageState::_showNotification(const QString &message, int duration, int undoToken)
{
    emit notify(message, duration, undoToken);
}

void CardGeneratorPageState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // The end of a job puts the progress back to 0 of 0 before the page is told that it is idle.
    if (!busy)
        setProgress(0, 0);
    emit busyChanged();
}

void CardGeneratorPageState::setProgress(int value, int total)
{
    if (value == m_progressValue && total == m_progressTotal)
        return;
    m_progressValue = value;
    m_progressTotal = total;
    emit progressChanged();
}

std::shared_ptr<Box> CardGeneratorPageState::boxForWrite()
{
    // The box can be closed in the store while this object still holds it, so it is checked at
    // each use. With null, the callers go on with the cards in memory alone.
    return m_box && m_box->isOpen() ? m_box : nullptr;
}

void CardGeneratorPageState::persist(const QList<CardPtr> &cards)
{
    std::shared_ptr<Box> box = boxForWrite();
    if (!box || cards.isEmpty())
        return;
    QList<std::pair<BoxKey, Value>> entries;
    entries.reserve(cards.size());
    for (const CardPtr &card : cards)
        entries.append({BoxKey(card->id), Value(card)});
    try {
        // One call writes all the cards together. After a failure the cards in memory keep their
        // new values.
        box->putMany(entries);
    } catch (const Error &e) {
        qCWarning(lcCards) << "Cards not written:" << e.message();
    }
}

// ---- list, search, marks ------------------------------------------------

void CardGeneratorPageState::reload()
{
    // When the box is closed or cannot be read, m_cards stays as it is, and the index and the
    // shown list are still rebuilt from it.
    if (std::shared_ptr<Box> box = boxForWrite()) {
        try {
            QList<CardPtr> cards = box->valuesOf<LottoCard>();
            sortByNumber(cards);
            m_cards = std::move(cards);
        } catch (const Error &e) {
            qCWarning(lcCards) << "Cards not reloaded:" << e.message();
        }
    }
    // The keys are the addresses of the cards. Entries of cards no longer listed must go, as a new
    // card could later be made at the same address.
    m_searchIndex.clear();
    for (const CardPtr &card : std::as_const(m_cards))
        indexCard(card);
    refilter();
}

void CardGeneratorPageState::indexCard(const CardPtr &card)
{
    // One lower-case text per card: number 12, batch "Soir" and buyer "Ana" give 12, soir, ana,
    // then phone, e-mail and state. The separator keeps a search from matching the end of one
    // field joined to the start of the next. The entry does not follow the card by itself, so a
    // change to one of these fields needs a new indexCard().
    const QChar sep = SearchSeparator;
    m_searchIndex.insert(card.get(), QString::number(card->number) + sep + card->batch.toLower()
                                         + sep + card->buyer.value_or(QString()).toLower() + sep
                                         + card->phone.value_or(QString()).toLower() + sep
                                         + card->email.value_or(QString()).toLower() + sep
                                         + card->state.toLower());
}

void CardGeneratorPageState::cardsTouched(const QList<CardPtr> &cards)
{
    // For cards changed in place while the list stays the same. The filter is not run again, so an
    // edited card remains in view even when it no longer matches the search.
    for (const CardPtr &card : cards) {
        indexCard(card);
        m_model.refreshCard(card.get());
    }
    if (m_current && std::any_of(cards.begin(), cards.end(),
                                 [this](const CardPtr &c) { return c == m_current; }))
        emit currentCardChanged();
}

QList<CardPtr> CardGeneratorPageState::getFilteredCards() const
{
    if (m_searchText.isEmpty())
        return m_cards;
    // Index entries are in lower case, so the search text has to be as well. Cards are found by
    // any part of a field: "12" finds numbers 12, 112 and 120.
    const QString needle = m_searchText.toLower();
    QList<CardPtr> shown;
    if (needle.contains(SearchSeparator)) {
        // Such a text cannot be typed in one field; never matches across fields.
        return shown;
    }
    for (const CardPtr &card : m_cards) {
        const auto entry = m_searchIndex.constFind(card.get());
        if (entry != m_searchIndex.cend() && entry->contains(needle))
            shown.append(card);
    }
    return shown;
}

void CardGeneratorPageState::refilter()
{
    // The model is given the address of the mark set, so the methods that change marks alone need
    // just refreshMarks() and no new list.
    m_model.setCards(getFilteredCards(), &m_markedSet);
    emit cardsChanged();
}

void CardGeneratorPageState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    refilter();
}

void CardGeneratorPageState::setCurrent(CardPtr card)
{
    if (card == m_current)
        return;
    m_current = std::move(card);
    emit currentCardChanged();
}

void CardGeneratorPageState::clearMarks()
{
    if (m_marked.isEmpty())
        return;
    m_marked.clear();
    m_markedSet.clear();
    m_model.refreshMarks();
    emit marksChanged();
}

void CardGeneratorPageState::toggleMark(int row)
{
    CardPtr card = m_model.cardAt(row);
    if (!card)
        return;
    // The tapped card becomes the current one whether the tap marks or unmarks it.
    setCurrent(card);
    // remove() tells whether the card was marked, so one call both tests and unmarks. m_marked
    // keeps the order of marking and m_markedSet answers lookups by address; the two have to
    // change together.
    if (m_markedSet.remove(card.get()))
        m_marked.removeOne(card);
    else {
        m_marked.append(card);
        m_markedSet.insert(card.get());
    }
    m_model.refreshMarks();
    emit marksChanged();
}

void CardGeneratorPageState::selectRow(int row)
{
    if (CardPtr card = m_model.cardAt(row))
        setCurrent(card);
}

void CardGeneratorPageState::tapSelectAll()
{
    const QList<CardPtr> &shown = m_model.cards();
    // With as many marks as rows shown, the tap clears them. Otherwise the marks become exactly
    // the shown cards: 3 marks among 10 rows turn into 10, and marks on cards hidden by the search
    // are dropped.
    if (m_marked.size() == shown.size()) {
        clearMarks();
        setCurrent(nullptr);
        return;
    }
    m_marked = shown;
    m_markedSet.clear();
    for (const CardPtr &card : shown)
        m_markedSet.insert(card.get());
    m_model.refreshMarks();
    emit marksChanged();
    setCurrent(shown.isEmpty() ? nullptr : shown.first());
}

QVariantMap CardGeneratorPageState::currentCard() const
{
    if (!m_current)
        return {};
    const LottoCard &c = *m_current;
    QVariantList grid;
    for (const QList<qint64> &row : c.numbersList) {
        QVariantList cells;
        for (qint64 v : row)
            cells.append(QVariant::fromValue(v));
        // Wrapped in a QVariant so that the row is added as one nested list; appending the bare
        // list would join its cells to the grid one by one.
        grid.append(QVariant(cells));
    }
    // Absent optional texts are given as empty ones, and an absent price as 0.00 €.
    return {{QStringLiteral("id"), c.id},
            {QStringLiteral("number"), QVariant::fromValue(c.number)},
            {QStringLiteral("batch"), c.batch},
            {QStringLiteral("state"), c.state},
            {QStringLiteral("title"), c.title},
            {QStringLiteral("winner"), c.winner},
            {QStringLiteral("buyer"), c.buyer.value_or(QString())},
            {QStringLiteral("phone"), c.phone.value_or(QString())},
            {QStringLiteral("email"), c.email.value_or(QString())},
            {QStringLiteral("notes"), c.notes.value_or(QString())},
            {QStringLiteral("priceText"), priceText(c.price) + QStringLiteral(" €")},
            {QStringLiteral("grid"), grid}};
}

QString CardGeneratorPageState::currentQrSource() const
{
    if (!m_current)
        return QString();
    try {
        // Drawn again from the number and the grid instead of taken from the stored picture, so a
        // card that has none yet shows one too.
        const QByteArray png = qrPicturePng(qrPayloadText(m_current->number, m_current->numbersList));
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    } catch (const Error &e) {
        qCWarning(lcCards) << "QR picture not made:" << e.message();
        return QString();
    }
}

// ---- creation -----------------------------------------------------------

qint64 CardGeneratorPageState::nextCardNumber() const
{
    // Starting from the count as well as the highest number keeps the result above both: cards 1,
    // 2 and 7 give 8, cards 0, 1 and 2 give 4, and an empty list gives 1.
    qint64 highest = m_cards.size();
    for (const CardPtr &card : m_cards)
        highest = std::max(highest, card->number);
    return highest + 1;
}

QString CardGeneratorPageState::clampCount(const QString &text)
{
    // Other characters are dropped, so "1 500" becomes 1500.
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // 12000 gives 10000. The length test also catches digits too many for toLongLong(), which
    // would leave ok false. An empty text passes through as empty, which generateFromDialog()
    // refuses.
    if (digits.size() > 5 || (ok && value > MaxBatch))
        return QString::number(MaxBatch);
    return digits;
}

void CardGeneratorPageState::setBatchField(const QString &text)
{
    if (text == m_batchField)
        return;
    m_batchField = text;
    emit batchFieldsChanged();
}

void CardGeneratorPageState::setCountField(const QString &text)
{
    const QString clamped = clampCount(text);
    if (clamped == m_countField)
        return;
    m_countField = clamped;
    emit batchFieldsChanged();
}

bool CardGeneratorPageState::generateFromDialog()
{
    if (m_countField.isEmpty())
        return false;
    // clampCount() has kept the field to digits and to MaxBatch, so toInt() cannot overflow.
    generateCards(m_batchField, m_countField.toInt());
    return true;
}

void CardGeneratorPageState::appendCards(const QList<CardPtr> &cards)
{
    for (const CardPtr &card : cards) {
        m_cards.append(card);
        // Indexed before refilter(), which would leave the card out while a search text is set.
        indexCard(card);
    }
    refilter();
}

void CardGeneratorPageState::generateCards(const QString &batch, int count)
{
    // Refused while another job runs, as the jobs share m_worker and the progress.
    if (count <= 0 || m_busy)
        return;
    count = std::min(count, MaxBatch);
    setBusy(true);
    setProgress(0, count);
    // Owned by both sides, so the worker can still read the flag after m_cancel was reset or
    // replaced.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    // The box, the first number and the title are taken here, on this object's thread. The worker
    // then uses `this` just for posting results and does not read members that may change
    // meanwhile.
    const std::shared_ptr<Box> box = boxForWrite();
    const qint64 first = nextCardNumber();
    const QString title = m_companyName;
    QThreadPool *pool = &m_pool;

    m_worker = QtConcurrent::run([this, cancel, box, first, title, batch, count, pool] {
        struct Job {
            CardPtr card;
            QString error;
        };
        QString failure;
        int done = 0;
        // The flag is read between chunks, so a cancelled batch ends at a chunk border and the
        // chunks already stored are kept.
        while (done < count && !cancel->load() && failure.isEmpty()) {
            // A batch of 1200 runs as chunks of 500, 500 and 200. With first at 41, the second
            // chunk starts at number 541.
            const int n = std::min(GenerationChunk, count - done);
            std::vector<Job> jobs;
            jobs.reserve(std::size_t(n));
            for (int i = 0; i < n; ++i)
                jobs.push_back({std::make_shared<LottoCard>(first + done + i, batch, QString(),
                                                            CardState::New, title, QString(), false),
                                QString()});
            // Each job works on its own card, so no lock is needed. An Error is noted in the job
            // instead of thrown through the pool, so the others still run and the loop below can
            // decide what to keep.
            QtConcurrent::blockingMap(pool, jobs, [](Job &job) {
                try {
                    job.card->numbersList = LottoCard::generateCardNumbers();
                    job.card->flatNumbersList = LottoCard::flattenNumbersList(job.card->numbersList);
                    job.card->generateAndStoreQrCodeImage();
                } catch (const Error &e) {
                    job.error = e.message();
                }
            });
            // A failed card ends the batch; the cards before it are kept.
            QList<CardPtr> made;
            // Jobs keep the order of their numbers, so stopping at the first failure leaves a run
            // without gaps: a fault in the fourth job keeps three cards.
            for (const Job &job : jobs) {
                if (!job.error.isEmpty()) {
                    failure = job.error;
                    break;
                }
                made.append(job.card);
            }
            if (box && !made.isEmpty()) {
                QList<std::pair<BoxKey, Value>> entries;
                entries.reserve(made.size());
                for (const CardPtr &card : std::as_const(made))
                    entries.append({BoxKey(card->id), Value(card)});
                try {
                    // Stored before they are shown: when the box refuses a chunk, made is emptied,
                    // so those cards neither reach the list nor count as done. Without an open box
                    // the cards live in memory only.
                    box->putMany(entries);
                } catch (const Error &e) {
                    failure = e.message();
                    made.clear();
                }
            }
            done += int(made.size());
            // m_cards and the model are changed on this object's thread, so the chunk is posted
            // there. The values are captured by copy, as the worker goes on with the next chunk at
            // once.
            QMetaObject::invokeMethod(this, [this, made, done, count] {
                appendCards(made);
                setProgress(done, count);
            }, Qt::QueuedConnection);
        }
        // Posted after the chunks and so run after them: the page turns idle when all the cards
        // made are in the list.
        QMetaObject::invokeMethod(this, [this, failure] {
            setBusy(false);
            if (!failure.isEmpty())
                _showNotification(failure);
            emit generationFinished(failure.isEmpty());
        }, Qt::QueuedConnection);
    });
}

bool CardGeneratorPageState::isValidNumber(int column, const QString &text)
{
    // An empty cell is valid by itself, as a grid has blanks; how many are filled is checked by
    // validateGridNumbers().
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<qint64> value = cellValue(text);
    return value && inColumnRange(column, *value);
}

bool CardGeneratorPageState::validateGridNumbers(const QStringList &cells)
{
    int counted = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const QString text = cells.at(i).trimmed();
        if (text.isEmpty())
            continue;
        const std::optional<qint64> value = cellValue(text);
        // The cells run row by row over nine columns, so i % 9 is the column: cell 21 lies in
        // column 3 and takes 30 to 39.
        if (!value || !inColumnRange(i % 9, *value))
            return false;
        ++counted;
    }
    // Blanks were skipped above, so this counts filled cells: 14 or 16 are refused as well as an
    // empty grid.
    return counted == 15;
}

bool CardGeneratorPageState::createManualCard(const QString &numberText, const QString &batch,
                                              const QStringList &cells)
{
    // The size is tested first, as the loops below read cells 0 to 26 without a check of their
    // own.
    if (cells.size() != 27 || !validateGridNumbers(cells)) {
        _showNotification(CardTexts::GridError);
        return false;
    }
    bool ok = false;
    const qint64 number = numberText.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    // The whole list is searched, not just the cards shown, so a number hidden by the search still
    // counts as taken.
    if (std::any_of(m_cards.begin(), m_cards.end(),
                    [number](const CardPtr &c) { return c->number == number; })) {
        _showNotification(CardTexts::NumberTaken);
        return false;
    }
    Grid grid;
    // Cell r * 9 + c goes to row r and column c, so cell 21 lands in row 2, column 3. A blank is
    // stored as 0, which no column accepts as a number.
    for (int r = 0; r < 3; ++r) {
        QList<qint64> row;
        for (int c = 0; c < 9; ++c)
            row.append(cellValue(cells.at(r * 9 + c)).value_or(0));
        grid.append(row);
    }
    auto card = std::make_shared<LottoCard>(number, batch, QString(), CardState::New,
                                            m_companyName, QString(), false);
    card->numbersList = grid;
    try {
        // Done before the card is stored or listed, so a failure here leaves nothing behind.
        card->generateAndStoreQrCodeImage();
    } catch (const Error &e) {
        _showNotification(e.message());
        return false;
    }
    persist({card});
    appendCards({card});
    _showNotification(CardTexts::CardCreated);
    return true;
}

// ---- sale ---------------------------------------------------------------

void CardGeneratorPageState::startSale()
{
    // The page stays busy while the dialog is open, so no generation or print starts under it.
    // finishSale() ends that state, so it has to be called for a dismissed dialog too, with a null
    // value.
    setBusy(true);
    emit saleDialogRequested();
}

QString CardGeneratorPageState::saleTitle() const
{
    const qsizetype n = m_marked.size();
    // The plural begins at 2: "1 carton", "2 cartons".
    return QStringLiteral("Vente de %1 carton%2").arg(n).arg(n >= 2 ? QStringLiteral("s") : QString());
}

QString CardGeneratorPageState::defaultPriceText() const
{
    const double price = m_prefs.getDouble(PrefKey::defaultCardPrice).value_or(0.0);
    // Written as a negation so that NaN is refused along with 0 and negative prices.
    if (!(price > 0))
        return QString();
    // The shortest text that reads back as the same number, with .0 added to whole ones: 5 gives
    // 5.0 and 2.5 stays 2.5. A text with an exponent is left alone.
    QString text = QString::number(price, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString CardGeneratorPageState::nameError(const QString &name)
{
    return name.isEmpty() ? CardTexts::NameRequired : QString();
}

QString CardGeneratorPageState::priceError(const QString &price)
{
    // An empty field is no error, as the price may be left out.
    return !price.isEmpty() && !readPriceText(price) ? CardTexts::PriceInvalid : QString();
}

namespace {

std::optional<SaleResult> saleResultFrom(const QVariant &value)
{
    // An invalid or null value, or one that cannot become a map, means that there is no result.
    // Keys absent from a map give empty texts instead.
    if (!value.isValid() || value.isNull() || !value.canConvert<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    QString price = map.value(QStringLiteral("price")).toString();
    // A decimal comma becomes a point, so 2,50 is handed on as 2.50.
    price.replace(QLatin1Char(','), QLatin1Char('.'));
    return SaleResult{map.value(QStringLiteral("name")).toString(),
                      map.value(QStringLiteral("phone")).toString(),
                      map.value(QStringLiteral("email")).toString(),
                      map.value(QStringLiteral("notes")).toString(), price};
}

} // namespace

void CardGeneratorPageState::finishSale(const QVariant &result)
{
    // Without a result no card changes, but the page still turns idle and the marks are cleared.
    sellCards(m_marked, saleResultFrom(result));
    setBusy(false);
    clearMarks();
}

bool CardGeneratorPageState::sellCards(const QList<CardPtr> &cards,
                                       const std::optional<SaleResult> &result)
{
    if (!result)
        return false;
    // A copy, as `cards` can be m_marked itself and reload() emits signals whose receivers may
    // change the marks.
    const QList<CardPtr> sold = cards;
    for (const CardPtr &card : sold) {
        card->state = CardState::Sold;
        card->buyer = result->name;
        card->phone = result->phone;
        card->email = result->email;
        card->notes = result->notes;
        card->price = salePrice(result->price);
    }
    // Written before reload(), which reads the cards back from the box and would otherwise read
    // them without the sale.
    persist(sold);
    reload();
    if (m_current && sold.contains(m_current))
        emit currentCardChanged();
    return true;
}

void CardGeneratorPageState::cancelSale()
{
    setBusy(true);
    const QList<CardPtr> cards = m_marked;
    for (const CardPtr &card : cards) {
        // The cards go back to printed and not to new, so printNew() does not take them again. The
        // price and the notes are left as they were.
        card->state = CardState::Printed;
        card->buyer = QString();
        card->phone = QString();
        card->email = QString();
    }
    persist(cards);
    reload();
    if (m_current && cards.contains(m_current))
        emit currentCardChanged();
    // Idle again only after the cards were written and the list rebuilt.
    setBusy(false);
    clearMarks();
}

QVariantMap CardGeneratorPageState::buyerFields() const
{
    if (!m_current)
        return {};
    const LottoCard &c = *m_current;
    // An absent price gives an empty field and not 0.00, so that saving the form unchanged through
    // editBuyer() does not give the card a price.
    return {{QStringLiteral("name"), c.buyer.value_or(QString())},
            {QStringLiteral("phone"), c.phone.value_or(QString())},
            {QStringLiteral("email"), c.email.value_or(QString())},
            {QStringLiteral("price"), c.price ? priceText(c.price) : QString()},
            {QStringLiteral("notes"), c.notes.value_or(QString())}};
}

void CardGeneratorPageState::editBuyer(const QVariantMap &result)
{
    if (!m_current)
        return;
    const std::optional<SaleResult> r = saleResultFrom(result);
    if (!r)
        return;
    m_current->buyer = r->name;
    m_current->phone = r->phone;
    m_current->email = r->email;
    m_current->notes = r->notes;
    // An empty or unreadable price keeps the old one, while the other fields are taken as they
    // come, empty ones included.
    if (!r->price.isEmpty())
        if (const std::optional<double> price = readPriceText(r->price))
            m_current->price = *price;
    cardsTouched({m_current});
    persist({m_current});
}

// ---- printing -----------------------------------------------------------

void CardGeneratorPageState::printSelected()
{
    if (m_marked.isEmpty()) {
        _showNotification(CardTexts::NoMarkedCard);
        return;
    }
    startPrint(m_marked, PrintAction::Selected);
}

void CardGeneratorPageState::printNew()
{
    QList<CardPtr> fresh;
    for (const CardPtr &card : std::as_const(m_cards))
        if (card->state == CardState::New)
            fresh.append(card);
    if (fresh.isEmpty()) {
        _showNotification(CardTexts::NoNewCard);
        return;
    }
    startPrint(fresh, PrintAction::New);
}

void CardGeneratorPageState::printAll()
{
    if (m_cards.isEmpty()) {
        _showNotification(CardTexts::NoMarkedCard);
        return;
    }
    startPrint(m_cards, PrintAction::All);
}

void CardGeneratorPageState::startPrint(QList<CardPtr> cards, PrintAction action)
{
    // The same guard as for generation: m_worker holds one job at a time.
    if (m_busy)
        return;
    setBusy(true);
    const int total = int(cards.size());
    setProgress(0, total);

    // The worker gets copies of what the document needs, so a card edited on this thread meanwhile
    // is not read by both threads at once. The pointers in `cards` are used again only after the
    // return to this thread.
    QList<PrintedCard> printed;
    printed.reserve(total);
    for (const CardPtr &card : std::as_const(cards))
        printed.append({card->number, card->numbersList, card->batch, card->title,
                        card->qrcodeImageBytes.value_or(QByteArray())});

    // Texts that the standard fonts cannot show use the bundled TrueType fonts.
    if (!m_fontDir) {
        // The options name the fonts by path, so they are copied out of the resources. The folder
        // is kept for the later prints.
        m_fontDir = std::make_unique<QTemporaryDir>();
        for (const char *name : {"Roboto-Regular.ttf", "Roboto-Bold.ttf"})
            QFile::copy(QStringLiteral(":/Ferovine/fonts/") + QLatin1String(name),
                        m_fontDir->filePath(QLatin1String(name)));
    }
    CardPdfOptions options;
    options.iconPng = m_logoImageBytes;
    options.website = website();
    for (auto [field, name] : {std::pair{&options.fallbackRegularFont, "Roboto-Regular.ttf"},
                               std::pair{&options.fallbackBoldFont, "Roboto-Bold.ttf"}}) {
        // When a copy failed, the option stays unset instead of naming a file that is not there.
        const QString path = m_fontDir->filePath(QLatin1String(name));
        if (QFile::exists(path))
            *field = path;
    }
    const QString path = m_pdfPath;
    // A flag left from an earlier generation has no meaning for a print, so waitForWorkers() finds
    // none and waits for the document to be written.
    m_cancel.reset();

    m_worker = QtConcurrent::run([this, cards, printed, options, path, action, total]() mutable {
        QString failure;
        QHash<int, QByteArray> made;
        try {
            // Cards without a QR picture (imported ones) get it first.
            for (int i = 0; i < printed.size(); ++i) {
                // `printed` and `cards` have the same order, so the position noted in `made` leads
                // back to the card once the job returns to this object's thread.
                if (printed[i].qrPng.isEmpty()) {
                    printed[i].qrPng = qrPicturePng(qrPayloadText(printed[i].number, printed[i].grid));
                    made.insert(i, printed[i].qrPng);
                }
            }
            int lastReported = 0;
            const QByteArray pdf = buildCardsPdf(printed, options, [&](int done, int all) {
                // Reports are spaced by at least 50 cards, except the last, to keep the event
                // queue short: with one call per card, 120 cards report at 50, 100 and 120.
                if (done - lastReported >= 50 || done == all) {
                    lastReported = done;
                    QMetaObject::invokeMethod(this, [this, done, all] { setProgress(done, all); },
                                              Qt::QueuedConnection);
                }
            });
            writePdfFile(path, pdf);
        } catch (const Error &e) {
            failure = e.message();
        }
        QMetaObject::invokeMethod(this, [this, cards, made, failure, path, action, total] {
            Q_UNUSED(total);
            // The new pictures are put on the cards before the failure test, so they stay in
            // memory even when no document was written and the next print need not make them
            // again.
            for (auto it = made.cbegin(); it != made.cend(); ++it) {
                const CardPtr &card = cards.at(it.key());
                card->qrcodeImageBytes = it.value();
                card->qrcodeImage = QString::fromLatin1(it.value().toBase64());
            }
            if (!failure.isEmpty()) {
                // Nothing is marked printed when no document was written.
                setBusy(false);
                _showNotification(failure);
                emit printFinished(false);
                return;
            }
            QList<CardPtr> changed;
            for (const CardPtr &card : cards) {
                // Just new cards move on to printed; a sold card printed again stays sold.
                if (card->state == CardState::New) {
                    card->state = CardState::Printed;
                    changed.append(card);
                }
            }
            persist(changed);
            // The marks served this print alone, so they are cleared after it. The other two
            // prints leave them and refresh just the rows that changed.
            if (action == PrintAction::Selected) {
                reload();
                clearMarks();
            } else {
                cardsTouched(changed);
            }
            if (m_current && changed.contains(m_current))
                emit currentCardChanged();
            // Idle before the signals go out, so a receiver may start another job at once.
            setBusy(false);
            emit printFinished(true);
            emit pdfReady(QUrl::fromLocalFile(path));
        }, Qt::QueuedConnection);
    });
}

// ---- exchange -----------------------------------------------------------

int CardGeneratorPageState::writeExport(const QString &folder)
{
    const QString path = QDir(folder).filePath(CardTexts::ExportFileName);
    const QByteArray json = toCompactJsonArray(m_cards);
    // QSaveFile replaces an earlier export only at commit(), so a failed write leaves that one
    // whole. A short write counts as a failure as well.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        throw Error(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString()));
    return int(m_cards.size());
}

void CardGeneratorPageState::exportCards(const QUrl &folder)
{
    try {
        const int n = writeExport(localPath(folder));
        _showNotification(QStringLiteral("%1 cartons ont été exportés.").arg(n));
    } catch (const Error &e) {
        // The export stops without a notice.
        qCWarning(lcCards) << "Export failed:" << e.message();
    }
}

int CardGeneratorPageState::readImport(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(CardTexts::ImportInvalid);
    nlohmann::ordered_json array;
    try {
        array = parseJson(file.readAll());
    } catch (const Error &e) {
        // The parser's message goes to the log, and the user gets the same general text as for a
        // file that cannot be opened.
        qCWarning(lcCards) << "Import file is not JSON:" << e.message();
        throw Error(CardTexts::ImportInvalid);
    }
    if (!array.is_array())
        throw Error(CardTexts::ImportInvalid);

    QList<CardPtr> read;
    bool stopped = false;
    for (const auto &element : array) {
        try {
            read.append(std::make_shared<LottoCard>(LottoCard::fromJson(element)));
        } catch (const Error &e) {
            qCWarning(lcCards) << "Import stopped at element" << read.size() << ":" << e.message();
            // The error is held back until the cards read so far are stored and listed, then
            // thrown at the end.
            stopped = true;
            break;
        }
    }

    // Cards read before a fault are kept. A card whose id is already listed
    // replaces the listed one, as it replaces the stored record.
    persist(read);
    // From id to position in m_cards, so that imported cards are matched without a search through
    // the list. The loop below replaces or appends but removes nothing, so the positions stay
    // right.
    QHash<QString, qsizetype> byId;
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        byId.insert(m_cards.at(i)->id, i);
    for (const CardPtr &card : std::as_const(read)) {
        const auto it = byId.constFind(card->id);
        if (it == byId.cend()) {
            // Added here too, so an id found twice in the file replaces its first card: the last
            // one wins, as in the box.
            byId.insert(card->id, m_cards.size());
            m_cards.append(card);
        } else {
            const CardPtr old = m_cards.at(*it);
            m_cards[*it] = card;
            // The replacing card is another object, so what refers to the old one has to move
            // over: its index entry, its mark, at the same place in m_marked, and the current
            // card.
            m_searchIndex.remove(old.get());
            if (m_markedSet.remove(old.get())) {
                m_marked[m_marked.indexOf(old)] = card;
                m_markedSet.insert(card.get());
            }
            if (m_current == old)
                setCurrent(card);
        }
        indexCard(card);
    }
    refilter();
    emit marksChanged();
    if (stopped)
        throw Error(CardTexts::ImportInvalid);
    // Reached only when no element failed, so the size of the array is the number of cards read.
    return int(array.size());
}

void CardGeneratorPageState::importCards(const QUrl &file)
{
    try {
        const int n = readImport(localPath(file));
        _showNotification(QStringLiteral("%1 cartons ont été importés.").arg(n));
    } catch (const Error &e) {
        _showNotification(e.message());
    }
}

// ---- deletion -----------------------------------------------------------

void CardGeneratorPageState::requestDeleteMarked()
{
    // The cards are noted when the question is asked, so the ones deleted are the ones counted in
    // it, even if the marks change before the answer.
    m_pendingDelete = m_marked;
    m_pendingDeleteAll = false;
    emit deleteConfirmationRequested(
        QStringLiteral("Êtes-vous sûr de vouloir supprimer %1 carton(s) ?").arg(m_pendingDelete.size()));
}

void CardGeneratorPageState::requestDeleteAll()
{
    m_pendingDelete = m_cards;
    m_pendingDeleteAll = true;
    emit deleteConfirmationRequested(
        QStringLiteral("Êtes-vous sûr de vouloir supprimer tous les cartons ?"));
}

void CardGeneratorPageState::confirmDelete()
{
    // The pending list is emptied as it is taken, so a second confirmation does not find the same
    // cards again.
    const QList<CardPtr> cards = std::exchange(m_pendingDelete, {});
    _handleDelete(cards, m_pendingDeleteAll);
}

void CardGeneratorPageState::dismissDelete()
{
    m_pendingDelete.clear();
}

int CardGeneratorPageState::_handleDelete(const QList<CardPtr> &cards, bool isAllCards)
{
    // The undo list shares ownership of the cards, so they stay whole, buyer and picture included,
    // after the list and the box let them go.
    const QList<CardPtr> undo = cards;
    if (std::shared_ptr<Box> box = boxForWrite()) {
        QList<BoxKey> keys;
        for (const CardPtr &card : undo)
            keys.append(BoxKey(card->id));
        try {
            if (!keys.isEmpty())
                box->removeMany(keys);
        } catch (const Error &e) {
            // A failed removal does not stop the deletion: the cards still leave the list, while
            // their records may stay in the box.
            qCWarning(lcCards) << "Cards not deleted from the box:" << e.message();
        }
    }
    // The cards leave the list, the index and both mark holders together, so that none of them
    // points to a card no longer listed.
    for (const CardPtr &card : undo) {
        m_cards.removeOne(card);
        m_searchIndex.remove(card.get());
        if (m_markedSet.remove(card.get()))
            m_marked.removeOne(card);
    }
    if (m_marked.isEmpty())
        setCurrent(nullptr);
    refilter();
    emit marksChanged();
    // Each deletion gets its own token, carried by the notice, so several can be undone one by
    // one. The entry stays until undoDelete() takes it or forgetUndo() drops it.
    const int token = m_nextUndoToken++;
    m_undo.insert(token, undo);
    _showNotification(isAllCards ? QStringLiteral("Tous les cartons ont été supprimés")
                                 : QStringLiteral("%1 carton(s) supprimé(s)").arg(undo.size()),
                      5000, token);
    return token;
}

void CardGeneratorPageState::forgetUndo(int token)
{
    m_undo.remove(token);
}

void CardGeneratorPageState::undoDelete(int token)
{
    // take() also removes the entry, so a second undo with the same token finds nothing and does
    // not add the cards twice.
    const QList<CardPtr> cards = m_undo.take(token);
    if (cards.isEmpty())
        return;
    // After the page was left (or the box closed under it), the box is
    // opened again just for the restore, so no card is lost.
    std::shared_ptr<Box> box = boxForWrite();
    bool reopened = false;
    // When the page is still in use and start() never got a box, none is opened and the cards come
    // back in memory only.
    if (!box && (m_left || m_box)) {
        try {
            box = m_store.open(QString::fromLatin1(CardsBoxName));
            reopened = true;
        } catch (const std::exception &e) {
            qCWarning(lcCards) << "Cards box not reopened for the restore:" << e.what();
        }
    }
    if (box) {
        QList<std::pair<BoxKey, Value>> entries;
        for (const CardPtr &card : cards)
            entries.append({BoxKey(card->id), Value(card)});
        try {
            box->putMany(entries);
        } catch (const Error &e) {
            qCWarning(lcCards) << "Deleted cards not restored:" << e.message();
        }
        // After leave() nothing here would close the box later, so it is closed once the cards are
        // in. On a page still in use it becomes the page's box again.
        if (reopened && m_left)
            box->close();
        else if (reopened)
            m_box = box;
    }
    for (const CardPtr &card : cards) {
        m_cards.append(card);
        indexCard(card);
    }
    // The restored cards were added at the end; sorting before refilter() puts them back among the
    // others in the shown list.
    sortByNumber(m_cards);
    refilter();
    _showNotification(CardTexts::DeleteUndone);
}

} // namespace ferovine
