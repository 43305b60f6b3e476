/*
 * Drives the cards page: listing, searching, creating, selling, printing, exchanging and deleting
 * the cards of the evening's book. start() opens the book, indexes its cards and fills the list;
 * leave() waits for running work, then closes the book. Batches and prints run in a worker, and
 * their results return as queued calls, so the book takes them over in the page's thread. The
 * search index is keyed by card address, so it must follow the book whenever card objects are
 * added or replaced. m_busy keeps a second batch or print from starting.
 */
#include "ui/cards/cardgeneratorpagestate.h"

#include "models/error.h"
#include "models/integerrange.h"
#include "models/planche.h"
#include "models/qrcode.h"
#include "evening/evening.h"
#include "shell/pricetext.h"
#include "shell/savefailure.h"
#include "ui/app/lotoapp.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace ferovine {

namespace {

Q_LOGGING_CATEGORY(lcCards, "ferovine.cards")

const QString DeleteIcon = QStringLiteral("delete_outline");
// The notice of a written PDF holds a path: long enough to read it.
constexpr int PdfNoticeDuration = 8000;

// A URL that is not a local file keeps its full text, scheme included; toLocalFile() would give an
// empty path.
QString localPath(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// No value means that there is nothing to sell or edit: the variant is invalid, null or not a map.
// Keys missing from a map become empty texts, and the price stays the text that was typed.
std::optional<SaleResult> saleResultFrom(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || !value.canConvert<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    const QString price = map.value(QStringLiteral("price")).toString();
    return SaleResult{map.value(QStringLiteral("name")).toString(),
                      map.value(QStringLiteral("phone")).toString(),
                      map.value(QStringLiteral("email")).toString(),
                      map.value(QStringLiteral("notes")).toString(), price};
}

} // namespace

// Leaves m_evening null. The functions given to m_list reach the book through it, so they can work
// only once the other constructor or classBegin() has set it.
CardGeneratorPageState::CardGeneratorPageState(QObject *parent)
    : ListPageState(parent),
      m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); }),
      m_list(*this, m_model,
             ListPolicy{ListPolicy::OnToggle::Toggled, ListPolicy::AfterDeletion::UnmarkDeleted,
                        ListPolicy::AfterChange::Filtered, false, true},
             {[this]() -> const QList<CardPtr> & { return book().cards(); },
              [this](const QList<CardPtr> &all, const QString &search) {
                  const QString lowered = search.toLower();
                  QList<CardPtr> shown;
                  for (const CardPtr &card : all) {
                      const auto entry = m_searchIndex.constFind(card.get());
                      // A card without an index entry is left out of the results, so indexCard()
                      // must have run for it before the list is filtered.
                      if (entry != m_searchIndex.cend() && CardBook::entryMatches(*entry, lowered))
                          shown.append(card);
                  }
                  return shown;
              },
              [](const QList<CardPtr> &cards, bool all) {
                  return all ? QStringLiteral("Êtes-vous sûr de vouloir supprimer tous les cartons ?")
                             : QStringLiteral("Êtes-vous sûr de vouloir supprimer %1 carton(s) ?").arg(cards.size());
              },
              [this](const QList<CardPtr> &cards, bool all) { return removeCards(cards, all); },
              [this](bool changed) {
                  if (changed)
                      emit currentCardChanged();
              }})
{
    setControl(m_list);
    // runBatch() receives this pool, while the task that calls it runs in the global pool of
    // QtConcurrent, so the two do not take threads from each other.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

CardGeneratorPageState::CardGeneratorPageState(Evening &evening, QObject *parent)
    : CardGeneratorPageState(parent)
{
    m_evening = &evening;
    m_pdfPath = evening.cardsPdfPath();
}

// Supplies the evening to a page created by QML, before its properties are set. A page that was
// given an Evening by its constructor keeps that one.
void CardGeneratorPageState::classBegin()
{
    if (m_evening)
        return;
    m_evening = &eveningOf(this);
    m_pdfPath = m_evening->cardsPdfPath();
}

CardBook &CardGeneratorPageState::book() const
{
    return m_evening->cards();
}

CardGeneratorPageState::~CardGeneratorPageState()
{
    // The notice goes with the page: its deletion becomes final.
    if (m_evening)
        noticeClosed();
    // The worker's functions hold `this`, so the destructor must wait for them in both cases. A
    // page that was never started has not opened the book and leaves it alone. Calls still queued
    // for the page are dropped by Qt when the object goes.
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
    m_companyName = m_evening->settings().companyName();
    // The page still opens, with whatever it could read.
    m_evening->openCards();
    for (const CardPtr &card : book().cards())
        indexCard(card);
    // Filtered after the indexing and before initializedChanged, so a page waiting for that signal
    // finds its list filled.
    m_list.refilter();
    m_initialized = true;
    emit initializedChanged();
}

// Blocks the caller until the worker ends. Only a batch has a cancel flag; startPrint() resets
// m_cancel, so a print is waited for until its document is finished. With no work begun the wait
// returns at once.
void CardGeneratorPageState::waitForWorkers()
{
    if (m_cancel)
        m_cancel->store(true);
    m_worker.waitForFinished();
}

void CardGeneratorPageState::leave()
{
    // A page may leave explicitly and then be destroyed, which calls this again; the book and the
    // boxes are closed once.
    if (m_left)
        return;
    m_left = true;
    // The worker must end before the book it works for is closed.
    waitForWorkers();
    book().close();
    m_evening->closeBoxes();
}

QString CardGeneratorPageState::manualBatchName()
{
    return CardTexts::ManualBatch;
}

QString CardGeneratorPageState::website()
{
    return cardsWebsite();
}

void CardGeneratorPageState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Cleared before busyChanged, so a slot of that signal already reads 0 of 0.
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

// ---- list, search, marks ------------------------------------------------

void CardGeneratorPageState::reload()
{
    book().reload();
    followBook(true);
}

// The key is the address of the object, not the card's id: an entry is good only for that very
// object, and must be removed or remade when the book puts another in its place.
void CardGeneratorPageState::indexCard(const CardPtr &card)
{
    m_searchIndex.insert(card.get(), CardBook::searchEntry(*card));
}

void CardGeneratorPageState::followBook(bool relist)
{
    // Maps each id to the object that the book holds now. The function given to m_list exchanges
    // an old card for the current one with the same id, and hands back the old card itself when
    // the id has left the book.
    QHash<QString, CardPtr> byId;
    byId.reserve(book().count());
    for (const CardPtr &card : book().cards())
        byId.insert(card->id, card);
    // Changed cards are new objects: every entry is made again.
    m_searchIndex.clear();
    m_searchIndex.reserve(book().count());
    for (const CardPtr &card : book().cards())
        indexCard(card);
    // A changed card may no longer match the search (a printed card is no
    // longer "Nouveau"), or may now match it.
    m_list.follow([&byId](const CardPtr &card) { return byId.value(card->id, card); }, relist);
}

QList<CardPtr> CardGeneratorPageState::getFilteredCards() const
{
    // Without a search the whole book is returned and the index is not consulted.
    if (m_list.search().isEmpty())
        return book().cards();
    const QString lowered = m_list.search().toLower();
    QList<CardPtr> shown;
    for (const CardPtr &card : book().cards()) {
        const auto entry = m_searchIndex.constFind(card.get());
        if (entry != m_searchIndex.cend() && CardBook::entryMatches(*entry, lowered))
            shown.append(card);
    }
    return shown;
}

// A copy in plain values for QML, empty when no card is current. Absent buyer fields become empty
// texts and an absent price is shown as 0, whereas buyerFields() leaves it empty.
QVariantMap CardGeneratorPageState::currentCard() const
{
    if (!current())
        return {};
    const LottoCard &c = *current();
    QVariantList grid;
    for (const QList<qint64> &row : c.numbersList) {
        QVariantList cells;
        for (qint64 v : row)
            cells.append(QVariant::fromValue(v));
        // Wrapped in a QVariant on purpose: appending the list itself would add its cells one by
        // one, and QML would get one flat list instead of a list of rows.
        grid.append(QVariant(cells));
    }
    return {{QStringLiteral("id"), c.id},
            {QStringLiteral("number"), QVariant::fromValue(c.number)},
            {QStringLiteral("batch"), c.batch},
            {QStringLiteral("state"), c.state},
            {QStringLiteral("sold"), c.state == CardState::Sold},
            {QStringLiteral("title"), c.title},
            {QStringLiteral("winner"), c.winner},
            {QStringLiteral("buyer"), c.buyer.value_or(QString())},
            {QStringLiteral("phone"), c.phone.value_or(QString())},
            {QStringLiteral("email"), c.email.value_or(QString())},
            {QStringLiteral("notes"), c.notes.value_or(QString())},
            {QStringLiteral("priceText"), frenchMoneyText(c.price.value_or(0.0))},
            {QStringLiteral("grid"), grid}};
}

QString CardGeneratorPageState::currentPlanche() const
{
    const CardPtr card = current();
    return card && card->planche ? card->planche->label() : QString();
}

QString CardGeneratorPageState::currentQrSource() const
{
    if (!current())
        return QString();
    try {
        // The picture travels inside the URL as base64, so an Image can show it without a file.
        // When it cannot be made the source is empty and the rest of the card still shows.
        const QByteArray png = qrPicturePng(qrPayloadText(current()->number, current()->numbersList));
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    } catch (const Error &e) {
        qCWarning(lcCards) << "QR picture not made:" << e.message();
        return QString();
    }
}

// ---- creation -----------------------------------------------------------

qint64 CardGeneratorPageState::nextCardNumber() const
{
    return book().nextCardNumber();
}

// Keeps the digits 0 to 9 and drops everything else: "-12" becomes "12", and with a limit of 100
// "1a50" is read as 150 and becomes "100". A text without digits stays empty, which
// generateFromDialog() refuses.
QString CardGeneratorPageState::clampCount(const QString &text, int limit)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    if (digits.isEmpty())
        return digits;
    // The number is read first ("000005" is 5), then held to the limit; a
    // number too long for any integer is above it.
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok || value > limit)
        return QString::number(limit);
    // "0" passes through here; generateCards() and generatePlanches() refuse it.
    return QString::number(value);
}

QVariantList CardGeneratorPageState::batchKinds()
{
    const auto kind = [](int size, const QString &text) {
        return QVariantMap{{QStringLiteral("size"), size}, {QStringLiteral("text"), text}};
    };
    // Size 0 stands for separate cards, the same meaning it has in m_batchPlanche.
    return {kind(0, QStringLiteral("Cartons")), kind(PlancheOfSix, QStringLiteral("Planches de 6 (les 90 numéros)")),
            kind(PlancheOfThree, QStringLiteral("Planches de 3 (45 numéros différents)"))};
}

// MaxBatch counts cards, so for planches it is divided by their size. The division rounds down,
// which keeps planches times size within MaxBatch: 100 cards would allow 16 planches of 6, that is
// 96 cards.
int CardGeneratorPageState::countLimit() const
{
    return m_batchPlanche > 0 ? CardBook::MaxBatch / m_batchPlanche : CardBook::MaxBatch;
}

QString CardGeneratorPageState::countLabel() const
{
    return m_batchPlanche > 0 ? QStringLiteral("Nombre de planches :") : QStringLiteral("Nombre de cartons :");
}

QString CardGeneratorPageState::countHint() const
{
    // Thousands marked with a point, as the dialog always wrote its limit.
    const int n = countLimit();
    // The rest is padded to three digits: 12050 splits into 12 and 50 and reads "12.050", not
    // "12.50".
    const QString limit = n >= 1000 ? QStringLiteral("%1.%2").arg(n / 1000).arg(n % 1000, 3, 10, QLatin1Char('0'))
                                    : QString::number(n);
    return m_batchPlanche > 0 ? QStringLiteral("Entrez un nombre de planches (1 à %1)").arg(limit)
                              : QStringLiteral("Entrez un nombre (1 à %1)").arg(limit);
}

void CardGeneratorPageState::setBatchPlanche(int size)
{
    // A size that is not a planche size falls back to 0, separate cards.
    size = isPlancheSize(size) ? size : 0;
    if (size == m_batchPlanche)
        return;
    m_batchPlanche = size;
    // A count typed for cards may be too many planches.
    m_countField = clampCount(m_countField, countLimit());
    emit batchFieldsChanged();
}

void CardGeneratorPageState::setSixPerPage(bool six)
{
    if (six == m_sixPerPage)
        return;
    m_sixPerPage = six;
    emit printLayoutChanged();
}

QString CardGeneratorPageState::printLayoutText() const
{
    return m_sixPerPage ? QStringLiteral("Mise en page : 6 cartons par page")
                        : QStringLiteral("Mise en page : 2 cartons par page");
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
    // The clamped text is compared, not the typed one: typing a letter after "25" gives "25" again
    // and emits nothing.
    const QString clamped = clampCount(text, countLimit());
    if (clamped == m_countField)
        return;
    m_countField = clamped;
    emit batchFieldsChanged();
}

// False means that no count was typed. True does not promise a batch: the methods called here
// still refuse a count of 0 or a busy page.
bool CardGeneratorPageState::generateFromDialog()
{
    if (m_countField.isEmpty())
        return false;
    if (m_batchPlanche > 0)
        generatePlanches(m_batchField, m_countField.toInt(), m_batchPlanche);
    else
        generateCards(m_batchField, m_countField.toInt());
    return true;
}

// For cards the book has already taken in. Only the new ones are indexed, where followBook()
// remakes every entry; the list is filtered afterwards so that they can appear.
void CardGeneratorPageState::appendCards(const QList<CardPtr> &cards)
{
    for (const CardPtr &card : cards)
        indexCard(card);
    m_list.refilter();
}

void CardGeneratorPageState::generateCards(const QString &batch, int count)
{
    if (count <= 0 || m_busy)
        return;
    startBatch(book().planBatch(batch, count));
}

void CardGeneratorPageState::generatePlanches(const QString &batch, int planches, int size)
{
    if (planches <= 0 || !isPlancheSize(size) || m_busy)
        return;
    startBatch(book().planPlanches(batch, planches, size));
}

void CardGeneratorPageState::startBatch(const BatchPlan &plan)
{
    setBusy(true);
    setProgress(0, plan.count);
    // Shared between the page and the worker: waitForWorkers() sets it through m_cancel, and the
    // worker's own copy keeps it alive even after startPrint() has reset m_cancel.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    QThreadPool *pool = &m_pool;

    // The plan is copied into the task, and `this` serves there only as the target of queued
    // calls. It must still outlive the task, which is why the destructor waits.
    m_worker = QtConcurrent::run([this, cancel, plan, pool] {
        const BatchResult result = CardBook::runBatch(
            plan,
            [this](const QList<CardPtr> &made, int done, int total) {
                // Each group of cards is adopted and listed in the page's thread while the batch
                // goes on. The values are captured by copy because the call runs after this
                // callback has returned.
                QMetaObject::invokeMethod(this, [this, made, done, total] {
                    book().adoptBatch(made);
                    appendCards(made);
                    setProgress(done, total);
                }, Qt::QueuedConnection);
            },
            cancel.get(), pool);
        // Queued once runBatch() has returned, so it comes after the calls that adopt the cards:
        // generationFinished finds them in the list.
        QMetaObject::invokeMethod(this, [this, outcome = result.outcome] {
            setBusy(false);
            if (!outcome)
                showFailure(outcome.error);
            emit generationFinished(outcome.ok());
        }, Qt::QueuedConnection);
    });
}

bool CardGeneratorPageState::isValidNumber(int column, const QString &text)
{
    return CardBook::isValidNumber(column, text);
}

bool CardGeneratorPageState::validateGridNumbers(const QStringList &cells)
{
    return CardBook::validateGridNumbers(cells);
}

// Returns true only when the book has accepted the card and the list has it. An incomplete or
// invalid grid, a number out of range and a refusal by the book each show a message; a number text
// without a value returns false silently.
bool CardGeneratorPageState::createManualCard(const QString &numberText, const QString &batch,
                                              const QStringList &cells)
{
    // The grid is checked first, then the number.
    if (cells.size() != 27 || !validateGridNumbers(cells)) {
        showNotice(CardTexts::GridError);
        return false;
    }
    const FieldInteger number = readFieldInteger(numberText, IntegerRanges::CardNumber);
    if (number.outOfRange) {
        showFailure(CardTexts::numberOutOfRangeText());
        return false;
    }
    if (!number.value)
        return false;
    const ManualCardResult result = book().createManualCard(*number.value, batch, cells);
    if (!result.outcome) {
        showFailure(result.outcome.error);
        return false;
    }
    appendCards({result.card});
    showNotice(CardTexts::CardCreated);
    return true;
}

// ---- sale ---------------------------------------------------------------

void CardGeneratorPageState::startSale()
{
    if (m_list.marked().isEmpty()) {
        showNotice(CardTexts::NoMarkedCard);
        return;
    }
    // The page stays busy while the dialog is open, which keeps batches and prints from starting.
    // finishSale() ends this, so it must be called for a cancelled dialog too.
    setBusy(true);
    emit saleDialogRequested();
}

QString CardGeneratorPageState::saleTitle() const
{
    const qsizetype n = m_list.marked().size();
    // French takes the plural from two: "Vente de 1 carton", "Vente de 2 cartons".
    return QStringLiteral("Vente de %1 carton%2").arg(n).arg(n >= 2 ? QStringLiteral("s") : QString());
}

QString CardGeneratorPageState::defaultPriceText() const
{
    return m_evening->settings().salePriceText();
}

QString CardGeneratorPageState::nameError(const QString &name)
{
    return name.isEmpty() ? CardTexts::NameRequired : QString();
}

// With `sale` false a blank price is accepted, as for a buyer edited without one; any other text
// has to pass salePriceError().
QString CardGeneratorPageState::priceError(const QString &price, bool sale)
{
    if (!sale && price.trimmed().isEmpty())
        return QString();
    return salePriceError(price);
}

// A result that is not a map sells nothing, but the busy state still ends and the marks are still
// cleared. The marks also go when the book refuses the sale.
void CardGeneratorPageState::finishSale(const QVariant &result)
{
    sellCards(m_list.marked(), saleResultFrom(result));
    setBusy(false);
    m_list.clearMarks();
}

bool CardGeneratorPageState::sellCards(const QList<CardPtr> &cards,
                                       const std::optional<SaleResult> &result)
{
    if (!result)
        return false;
    const Outcome outcome = book().sell(cards, *result);
    // Done before the outcome is examined, so the list shows what the book holds after a failure
    // too.
    followBook(true);
    if (!outcome) {
        showFailure(outcome.error);
        return false;
    }
    return true;
}

void CardGeneratorPageState::cancelSale() { cancelDoorSale(false); }

// Refunds the marked cards; `wholeSale` is handed on to the book, and cancelSale() passes false.
// No dialog is involved, so the busy state begins and ends here. The marks are cleared even when
// the refund fails.
void CardGeneratorPageState::cancelDoorSale(bool wholeSale)
{
    setBusy(true);
    const Outcome outcome = book().refund(m_list.marked(), wholeSale);
    followBook(true);
    if (!outcome)
        showFailure(outcome.error);
    setBusy(false);
    m_list.clearMarks();
}

// The keys are those that saleResultFrom() reads, so a dialog can change this map and give it back
// to editBuyer(). An absent price gives an empty field, which priceError() accepts when `sale` is
// false.
QVariantMap CardGeneratorPageState::buyerFields() const
{
    if (!current())
        return {};
    const LottoCard &c = *current();
    return {{QStringLiteral("name"), c.buyer.value_or(QString())},
            {QStringLiteral("phone"), c.phone.value_or(QString())},
            {QStringLiteral("email"), c.email.value_or(QString())},
            {QStringLiteral("price"), c.price ? priceFieldText(*c.price) : QString()},
            {QStringLiteral("notes"), c.notes.value_or(QString())}};
}

void CardGeneratorPageState::editBuyer(const QVariantMap &result)
{
    if (!current())
        return;
    const std::optional<SaleResult> r = saleResultFrom(result);
    if (!r)
        return;
    const Outcome outcome = book().editBuyer(current(), *r);
    followBook(false);
    if (!outcome)
        showFailure(outcome.error);
}

// ---- printing -----------------------------------------------------------

void CardGeneratorPageState::printSelected()
{
    if (m_list.marked().isEmpty()) {
        showNotice(CardTexts::NoMarkedCard);
        return;
    }
    startPrint(m_list.marked(), PrintAction::Selected);
}

void CardGeneratorPageState::printNew()
{
    const QList<CardPtr> fresh = book().newCards();
    if (fresh.isEmpty()) {
        showNotice(CardTexts::NoNewCard);
        return;
    }
    startPrint(fresh, PrintAction::New);
}

void CardGeneratorPageState::printAll()
{
    if (book().cards().isEmpty()) {
        showNotice(CardTexts::NoCardToPrint);
        return;
    }
    startPrint(book().cards(), PrintAction::All);
}

// Common to the three print commands, which check first that there is something to print. The list
// is taken by value, so the job does not depend on the marks of the moment.
void CardGeneratorPageState::startPrint(QList<CardPtr> cards, PrintAction action)
{
    if (m_busy)
        return;
    setBusy(true);
    // The layout is read here, once: a later setSixPerPage() applies to the next print, not to
    // this one.
    const CardPrintJob job =
        m_evening->printJob(cards, m_pdfPath, m_sixPerPage ? PrintLayout::SixPerPage : PrintLayout::TwoPerPage);
    setProgress(0, job.size());
    m_cancel.reset();

    m_worker = QtConcurrent::run([this, job, action] {
        int lastReported = 0;
        const CardPrintJob::Result result = job.run([&](int done, int all) {
            // Limits the calls queued to the page to one every 50 cards, plus the last. For 120
            // cards reported one by one, the page hears of 50, 100 and 120.
            if (done - lastReported >= 50 || done == all) {
                lastReported = done;
                QMetaObject::invokeMethod(this, [this, done, all] { setProgress(done, all); },
                                          Qt::QueuedConnection);
            }
        });
        QMetaObject::invokeMethod(this, [this, job, result, action] {
            const bool selected = action == PrintAction::Selected;
            // Two results are kept apart: `result` tells whether the document was written,
            // `outcome` whether the book recorded the print.
            const Outcome outcome = book().adoptPrint(job, result, selected);
            followBook(selected);
            // A print that failed keeps its marks, so the same cards can be printed again without
            // marking them anew.
            if (selected && result.ok())
                m_list.clearMarks();
            setBusy(false);
            // A document written whose marks were not saved is still shown.
            if (result.ok())
                showPdf(job.path, outcome, result.warning);
            else if (!outcome)
                showFailure(outcome.error);
            // printFinished answers for the book and pdfReady for the document, so pdfReady can
            // follow a printFinished(false).
            emit printFinished(outcome.ok());
            if (result.ok())
                emit pdfReady(QUrl::fromLocalFile(job.path));
        }, Qt::QueuedConnection);
    });
}

void CardGeneratorPageState::showPdf(const QString &path, const Outcome &marks, const QString &warning)
{
    // The notice puts problems first: marks not saved, then the warning of the print, then the
    // path, and last the failure to open the document.
    QStringList lines;
    if (!marks)
        lines.append(marks.error);
    if (!warning.isEmpty())
        lines.append(warning);
    lines.append(CardTexts::pdfSavedText(QDir::toNativeSeparators(path)));
    const bool opened = m_openUrl(QUrl::fromLocalFile(path));
    if (!opened) {
        qCWarning(lcCards) << "No application opened" << path;
        lines.append(CardTexts::PdfNotOpened);
    }
    // Captured by value below, because the button of the notice is pressed long after this method
    // has returned.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    // The PDF icon appears only when the marks were saved, the document opened and the print gave
    // no warning; otherwise the notice carries the warning icon.
    showActionNotice(lines.join(QLatin1Char('\n')), PdfNoticeDuration,
                     marks && opened && warning.isEmpty() ? QStringLiteral("picture_as_pdf") : QStringLiteral("warning"),
                     CardTexts::OpenFolder, [this, folder] {
                         if (!m_openUrl(folder)) {
                             qCWarning(lcCards) << "No application opened" << folder;
                             showFailure(CardTexts::FolderNotOpened);
                         }
                     });
}

// ---- exchange -----------------------------------------------------------

int CardGeneratorPageState::writeExport(const QString &folder)
{
    return book().exportTo(folder);
}

// writeExport() gives the number of cards written; an Error thrown on the way is logged and shown
// in its place.
void CardGeneratorPageState::exportCards(const QUrl &folder)
{
    try {
        const int n = writeExport(localPath(folder));
        showNotice(QStringLiteral("%1 cartons ont été exportés.").arg(n));
    } catch (const Error &e) {
        qCWarning(lcCards) << "Export failed:" << e.message();
        showFailure(notSavedText(CardTexts::ExportNotWritten, e));
    }
}

QString CardGeneratorPageState::readImport(const QString &filePath)
{
    const ImportResult result = book().importFile(filePath);
    // Checked before the outcome: an import that failed after keeping some cards still shows them,
    // and only then is the error thrown for importCards() to report.
    if (result.kept > 0)
        followBook(true);
    if (!result.outcome)
        throw Error(result.outcome.error);
    return result.message();
}

void CardGeneratorPageState::importCards(const QUrl &file)
{
    try {
        showNotice(readImport(localPath(file)));
    } catch (const Error &e) {
        showNotice(e.message());
    }
}

// ---- deletion -----------------------------------------------------------

void CardGeneratorPageState::requestDeleteMarked()
{
    m_list.askDeletion(m_list.marked(), false);
}

// The flag selects the wording about all cards, both in the question and in the notice that
// follows the deletion.
void CardGeneratorPageState::requestDeleteAll()
{
    m_list.askDeletion(book().cards(), true);
}

int CardGeneratorPageState::_handleDelete(const QList<CardPtr> &cards, bool isAllCards)
{
    // Stays -1 unless removeCards() runs during the next call and succeeds, so -1 tells the caller
    // that nothing was deleted; otherwise the undo token is returned.
    m_lastDeletion = -1;
    m_list.deleteRecords(cards, isAllCards);
    return m_lastDeletion;
}

bool CardGeneratorPageState::removeCards(const QList<CardPtr> &cards, bool isAllCards)
{
    // The book goes first: if it refuses, the search entries and the last token stay as they were
    // and no undo is offered.
    const DeletionResult result = book().remove(cards);
    if (!result.outcome) {
        showFailure(result.outcome.error);
        return false;
    }
    m_lastDeletion = result.token;
    // The deleted cards leave the search entries with the list.
    for (const CardPtr &card : cards)
        m_searchIndex.remove(card.get());
    // The notice carries the token by which undoDeletion() and forgetDeletion() later name this
    // deletion to the book.
    showUndoNotice(isAllCards ? QStringLiteral("Tous les cartons ont été supprimés")
                              : QStringLiteral("%1 carton(s) supprimé(s)").arg(cards.size()),
                   result.token, DeleteIcon);
    return true;
}

void CardGeneratorPageState::forgetDeletion(int token)
{
    book().forget(token);
}

void CardGeneratorPageState::undoDeletion(int token)
{
    // A token that the book can no longer undo is ignored without a message.
    if (!book().canUndo(token))
        return;
    const Outcome outcome = book().undo(token);
    if (!outcome) {
        showFailure(outcome.error);
        return;
    }
    // removeCards() dropped the search entries of these cards, so the index has to be remade
    // before a search can find them again.
    followBook(true);
    showNotice(CardTexts::DeleteUndone);
}

} // namespace ferovine
