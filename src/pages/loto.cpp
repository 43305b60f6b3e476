// The draw page: opening, options, storage and leaving.
#include "loto.h"

#include "lotoboard.h"
#include "lotolog.h"
#include "lotosound.h"
#include "lotoworker.h"
#include "models/error.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "shell/colortext.h"
#include "shell/preferences.h"
#include "store/box.h"
#include "store/boxstore.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace ferovine {

// Runs the life of the draw page: loading its records, keeping its options, saving changes and
// closing down. Storage work is posted as jobs to m_worker, and results come back to the page's
// thread as queued calls through postToPage. start launches the load, applyLoad takes over the
// result and chooseGame picks the game to resume; the start dialog waits for both that load and a
// short timer. closeBoxes sets m_closed, after which a late load result is dropped and further
// record writes are ignored.
Q_LOGGING_CATEGORY(lcDraw, "ferovine.draw")

// What the worker reads when the page opens. Steps stop at the first failure.
struct LotoPageState::LoadResult {
    std::shared_ptr<Box> cardsBox;
    std::shared_ptr<Box> gamesBox;
    std::shared_ptr<Box> prizesBox;
    QList<std::shared_ptr<LottoCard>> cards;
    QList<std::shared_ptr<Game>> games;
    QList<std::shared_ptr<Prize>> prizes;
    // Built from cards as read, so the positions it returns refer to that order, which applyLoad
    // keeps in m_cardsInBoxOrder.
    WinnerIndex index;
    QString error;
};

LotoPageState::LotoPageState(QObject *parent)
    : LotoPageState(Preferences::instance(), BoxStore::instance(),
                    std::make_unique<SystemDrawSound>(), parent)
{
    // The constructor delegated to has created m_announcer by now. A page built through that other
    // constructor has no voice until setVoice is called.
    setVoice(&SystemVoice::shared());
}

LotoPageState::LotoPageState(Preferences &prefs, BoxStore &store, std::unique_ptr<DrawSound> sound,
                             QObject *parent)
    : QObject(parent),
      m_prefs(prefs),
      m_store(store),
      m_sound(sound.release()),
      m_board(new LotoBoardModel(this)),
      m_worker(std::make_unique<SerialWorker>())
{
    m_announcer = new VoiceAnnouncer(nullptr, this);
    // The unique_ptr gave up ownership in the initializer list, so the QObject parent is what
    // deletes the sound.
    if (m_sound)
        m_sound->setParent(this);
}

LotoPageState::~LotoPageState()
{
    // A page destroyed without being left (tests, tools) still leaves its
    // records on the disk and the boxes free.
    closeBoxes();
    // Destroyed here, ahead of the remaining members, because its jobs hold this and use
    // m_callbacksInFlight.
    m_worker.reset();
}

void LotoPageState::start()
{
    // A second call would reload the records over a draw in progress.
    if (m_started)
        return;
    m_started = true;
    _initializeAudio();
    _initializePreferences();
    // A provisional type, replaced in chooseGame when an unfinished game is found.
    m_currentType = gameTypes().constFirst();
    emitGameChanged();

    auto result = std::make_shared<LoadResult>();
    // The job uses only the store's address and the shared result, not the page's members. The
    // page reads the result after the job has ended, so no lock is needed.
    BoxStore *store = &m_store;
    onWorker(
        [store, result] {
            // The result fills step by step. If the games box fails to open, the cards and their
            // index are still delivered together with the error.
            try {
                result->cardsBox = store->open(QString::fromLatin1(CardsBoxName));
                result->cards = result->cardsBox->valuesOf<LottoCard>();
                result->index.build(result->cards);
                result->gamesBox = store->open(QString::fromLatin1(GamesBoxName));
                result->games = result->gamesBox->valuesOf<Game>();
                result->prizesBox = store->open(QString::fromLatin1(PrizesBoxName));
                result->prizes = result->prizesBox->valuesOf<Prize>();
            } catch (const Error &e) {
                result->error = e.message();
            } catch (const std::exception &e) {
                result->error = QString::fromLocal8Bit(e.what());
            }
        },
        [this, result] { applyLoad(*result); });
    QTimer::singleShot(100, this, [this] {
        m_delayElapsed = true;
        maybeShowStartDialog();
    });
}

void LotoPageState::applyLoad(const LoadResult &result)
{
    if (m_closed)
        return; // the page was left while it was loading
    m_cardsBox = result.cardsBox;
    m_cards = result.cards;
    m_cardsInBoxOrder = result.cards;
    m_winnerIndex = result.index;
    m_gamesBox = result.gamesBox;
    // Null when the load stopped before this box was open; there is then no game to choose.
    if (m_gamesBox) {
        m_games = result.games;
        chooseGame();
    }
    m_prizesBox = result.prizesBox;
    m_prizes = result.prizes;
    if (!result.error.isEmpty()) {
        qCWarning(lcDraw) << "Boxes not opened:" << result.error;
        emit storageFailed(QStringLiteral("Données inaccessibles : %1").arg(result.error));
    }
    // Set after a failed load too, so the page goes on with whatever could be read.
    m_loaded = true;
    emitDrawChanged();
    emitGameChanged();
    emit loadedChanged();
    maybeShowStartDialog();
}

void LotoPageState::chooseGame()
{
    // Games sharing a number keep the box's order.
    std::stable_sort(m_games.begin(), m_games.end(),
                     [](const auto &a, const auto &b) { return a->number < b->number; });
    // Takes the unfinished game with the lowest number: if game 1 is done and games 2 and 3 are
    // not, game 2 is resumed.
    const auto unfinished = std::find_if(m_games.cbegin(), m_games.cend(),
                                         [](const auto &game) { return !game->done; });
    if (unfinished == m_games.cend())
        return; // free-draw mode
    m_currentGame = *unfinished;
    m_freeDraw = false;
    m_displayedGameNumber = int(m_currentGame->number);
    m_displayedPrize = m_currentGame->prize;
    m_currentType = m_currentGame->getType();
    if (m_currentGame->started)
        restoreNumbers(m_currentGame->drawnNumbersList);
}

void LotoPageState::maybeShowStartDialog()
{
    // Both the timer and applyLoad call this. Whichever comes last finds the two flags set, so the
    // opening shows the dialog once.
    if (m_loaded && m_delayElapsed && !m_closed && !m_games.isEmpty() && !m_freeDraw)
        showGameProgressDialog(false);
}

void LotoPageState::waitForStorage()
{
    // Waits for the jobs, then delivers their callbacks at once instead of leaving them to the
    // event loop. The loop goes round again while a callback is counted but not yet run. Call it
    // from the page's thread, as sendPostedEvents requires.
    do {
        m_worker->waitIdle();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    } while (m_callbacksInFlight.load() > 0);
}

// ---- options ---------------------------------------------------------------

void LotoPageState::_initializeAudio()
{
    if (!m_sound)
        return; // a page without a player (tools) plays nothing
    connect(m_sound, &DrawSound::loaded, this, [this](bool ok, const QString &error) {
        if (!ok) {
            qCDebug(lcDraw).noquote() << "Error initializing audio: " + error;
            return;
        }
        m_audioReady = true;
        emit audioReadyChanged();
    });
    connect(m_sound, &DrawSound::playFailed, this, &LotoPageState::onPlayFailed);
    // Comes after both connections, so a result signalled during the call itself still reaches the
    // page.
    m_sound->load();
}

void LotoPageState::_initializePreferences()
{
    _loadSettings();
}

void LotoPageState::_loadSettings()
{
    // With nothing stored, the sound effects are on and the other switches are off.
    m_soundEffects = m_prefs.getBool(PrefKey::soundEffects).value_or(true);
    m_notifyWinners = m_prefs.getBool(PrefKey::notifyWinners).value_or(false);
    m_randomButton = m_prefs.getBool(PrefKey::randomButton).value_or(false);
    m_checkButton = m_prefs.getBool(PrefKey::checkButton).value_or(false);
    m_voiceAnnouncements = m_prefs.getBool(PrefKey::voiceAnnouncements).value_or(false);
    m_picturePath = m_prefs.getString(PrefKey::picturePath).value_or(QString());
    m_partnersLogoPathList = m_prefs.getStringList(PrefKey::partnersLogoPathList).value_or(QStringList());
    // Falls back twice: a missing preference becomes an empty text, and a text that gives no
    // colour becomes DefaultDrawnColor.
    m_drawnColor = colorFromText(m_prefs.getString(PrefKey::colorDrawedNumbers).value_or(QString()))
                       .value_or(DefaultDrawnColor);
    m_board->setDrawnColor(m_drawnColor);
    emit optionsChanged();
}

QUrl LotoPageState::pictureUrl() const
{
    return m_picturePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_picturePath);
}

QList<QUrl> LotoPageState::partnerLogoUrls() const
{
    QList<QUrl> urls;
    for (const QString &path : m_partnersLogoPathList)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void LotoPageState::setOption(bool &field, const QString &key, bool on)
{
    // field refers to the page's own member, which is updated before the signal so that listeners
    // read the new value.
    field = on;
    m_prefs.setBool(key, on);
    emit optionsChanged();
}

void LotoPageState::setSoundEffects(bool on)
{
    setOption(m_soundEffects, PrefKey::soundEffects, on);
}

void LotoPageState::setNotifyWinners(bool on)
{
    setOption(m_notifyWinners, PrefKey::notifyWinners, on);
}

void LotoPageState::setRandomButton(bool on)
{
    setOption(m_randomButton, PrefKey::randomButton, on);
}

void LotoPageState::setCheckButton(bool on)
{
    setOption(m_checkButton, PrefKey::checkButton, on);
}

void LotoPageState::setVoice(Voice *voice)
{
    // Without this, availability changes of the former voice would go on raising optionsChanged
    // here.
    if (Voice *previous = m_announcer->voice())
        disconnect(previous, nullptr, this, nullptr);
    m_announcer->setVoice(voice);
    if (voice)
        connect(voice, &Voice::availabilityChanged, this, &LotoPageState::optionsChanged);
    emit optionsChanged();
}

bool LotoPageState::voiceAvailable() const
{
    return voiceUnavailableReason().isEmpty();
}

QString LotoPageState::voiceUnavailableReason() const
{
    return ferovine::voiceUnavailableReason(m_announcer->voice());
}

void LotoPageState::setVoiceAnnouncements(bool on)
{
    // Only switching on needs a voice; switching off goes through without one. A refusal touches
    // neither the field nor the stored preference.
    if (on && !voiceAvailable()) {
        emit optionsChanged(); // the switch goes back to off
        return;
    }
    setOption(m_voiceAnnouncements, PrefKey::voiceAnnouncements, on);
}

// ---- storage ---------------------------------------------------------------

void LotoPageState::onWorker(std::function<void()> job, std::function<void()> then)
{
    // then is queued only after job has returned, so it can read what job produced. An exception
    // leaving job would skip it, which is why the load job catches its own.
    m_worker->post([this, job = std::move(job), then = std::move(then)] {
        job();
        if (then)
            postToPage(then);
    });
}

void LotoPageState::postToPage(std::function<void()> then)
{
    // Counted before the call is queued, so waitForStorage cannot see zero while a callback is
    // still pending.
    ++m_callbacksInFlight;
    QMetaObject::invokeMethod(
        this,
        [this, then = std::move(then)] {
            // Lowered before then runs; otherwise a callback that called waitForStorage would wait
            // for itself.
            --m_callbacksInFlight;
            then();
        },
        Qt::QueuedConnection);
}

template <class T> void LotoPageState::writeRecord(const std::shared_ptr<Box> &box, const T &record)
{
    // After closeBoxes, or when the box never opened, the write is dropped without a notice.
    if (m_closed || !box)
        return;
    // The worker writes a copy: a later change of the record is a later write.
    auto copy = std::make_shared<T>(record);
    m_worker->post([this, box, copy] {
        QString failure;
        try {
            box->put(copy->id, Value(copy));
            return;
        } catch (const Error &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        // Back to the page's thread, so that storageFailed is not emitted from the worker.
        postToPage([this, failure] {
            qCWarning(lcDraw) << "Record not written:" << failure;
            emit storageFailed(QStringLiteral("Enregistrement impossible : %1").arg(failure));
        });
    });
}

void LotoPageState::writeGame(const Game &game)
{
    writeRecord(m_gamesBox, game);
}

void LotoPageState::writeCard(const LottoCard &card)
{
    writeRecord(m_cardsBox, card);
}

void LotoPageState::closeBoxes()
{
    if (m_closed)
        return;
    // Set before the closing job is posted, so writeRecord can no longer queue a write behind it.
    m_closed = true;
    BoxStore *store = &m_store;
    // Posted rather than called directly, so that writes already queued come before the closing.
    m_worker->post([store] {
        try {
            store->closeAll();
        } catch (const std::exception &e) {
            qCWarning(lcDraw) << "Closing the boxes failed:" << e.what();
        }
    });
    // The page must not let go of its boxes below until the worker has finished with them.
    m_worker->waitIdle();
    m_announcer->clear();
    m_gamesBox.reset();
    m_cardsBox.reset();
    m_prizesBox.reset();
}

// ---- redraws ---------------------------------------------------------------

void LotoPageState::emitDrawChanged()
{
    // Recounted before the signals, so a view that asks for nearWinText in response gets the new
    // count.
    refreshNearWins();
    emit drawChanged();
    emit headerChanged();
}

void LotoPageState::emitGameChanged()
{
    // The count depends on the game type as well as on the numbers, so a change of game needs it
    // too.
    refreshNearWins();
    emit gameChanged();
    emit headerChanged();
}

void LotoPageState::setDrawInProgress(bool on)
{
    if (m_drawInProgress == on)
        return;
    m_drawInProgress = on;
    emit drawInProgressChanged();
}

void LotoPageState::showNotification(const QString &text)
{
    emit notice(text, text.contains(LotoText::ResetMark));
}

} // namespace ferovine
