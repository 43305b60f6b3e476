// The draw page: opening, the parts, what the screen shows of the settings, leaving.
#include "ui/draw/lotopagestate.h"

#include "draw/drawlog.h"
#include "evening/evening.h"
#include "models/game.h"
#include "store/boxstore.h"
#include "ui/app/lotoapp.h"
#include "ui/draw/drawsound.h"
#include "ui/draw/lotoboardmodel.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace ferovine {

// The parts are children of the page, so Qt deletes them with it. No evening is attached yet:
// m_session stays null until bind() runs, and getters that read through it, such as drawnCount(),
// must not be called before that.
LotoPageState::LotoPageState(QObject *parent)
    : QObject(parent),
      m_board(new LotoBoardModel(this)),
      m_options(new DrawOptions(this)),
      m_checker(new CardChecker(this)),
      m_gameEdit(new GameEditForm(this)),
      m_progress(new GameProgress(this))
{
    m_announcer = new VoiceAnnouncer(nullptr, this);
    connect(m_options, &DrawOptions::changed, this, [this] {
        emit optionsChanged();
        emit gameWinnersChanged(); // the hall's lines follow the names option
    });
    connect(m_checker, &CardChecker::cardScanned, this, &LotoPageState::playDrawSound);
    connect(m_progress, &GameProgress::notice, this, &LotoPageState::notice);
}

// The delegated constructor makes the parts first, because bind() hands the session to them.
LotoPageState::LotoPageState(Evening &evening, std::unique_ptr<DrawSound> sound, QObject *parent)
    : LotoPageState(parent)
{
    bind(evening, std::move(sound));
}

// QML calls this before it sets the properties written in the page and before componentComplete(),
// so the session exists by the time start() needs it. A page built with an explicit evening is
// already bound and keeps its own sound and voice.
void LotoPageState::classBegin()
{
    if (m_evening)
        return;
    bind(eveningOf(this), std::make_unique<SystemDrawSound>());
    setVoice(&LotoApp::of(this)->voice());
}

// The page takes over the sound by making itself its Qt parent, which is why the unique_ptr is
// released. With an empty pointer m_sound stays null and soundWillPlay() is false.
void LotoPageState::bind(Evening &evening, std::unique_ptr<DrawSound> sound)
{
    m_evening = &evening;
    m_session = &evening.draw();
    m_sound = sound.release();
    if (m_sound)
        m_sound->setParent(this);
    m_checker->setSession(m_session);
    m_gameEdit->setSession(m_session);
    m_progress->setEvening(m_evening);
    connect(m_session, &DrawSession::changed, this, &LotoPageState::onSessionChanged);
    connect(m_session, &DrawSession::gameChanged, this, [this] {
        emit gameChanged();
        emit headerChanged();
    });
}

LotoPageState::~LotoPageState()
{
    // A page destroyed without being left (tests, tools) still leaves the
    // boxes free.
    closeBoxes();
}

// Needs bind() first, since the settings and the store come from m_evening. The flag keeps a
// second call from connecting the sound twice and loading the boxes again.
void LotoPageState::start()
{
    if (m_started)
        return;
    m_started = true;
    _initializeAudio();
    _initializePreferences();
    emit gameChanged();
    emit headerChanged();

    BoxStore *store = &m_evening->store();
    // The worker gets the store alone and touches nothing of the page. What it read enters the
    // session in applyLoad(), on the page's thread.
    m_loading = QtConcurrent::run([store] { return DrawSession::load(*store); });
    auto *watcher = new QFutureWatcher<DrawSession::Loaded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        applyLoad();
    });
    // Set after the connection, so that a load that ends at once still has its finished signal
    // heard.
    watcher->setFuture(m_loading);
    // The load and this delay may end in either order. Both call maybeShowStartDialog(), and the
    // later one finds both flags set.
    QTimer::singleShot(100, this, [this] {
        m_delayElapsed = true;
        maybeShowStartDialog();
    });
}

// Reached from the watcher and from waitForStorage(); whichever comes first takes the result.
// Before start() the future is not valid and nothing happens.
void LotoPageState::applyLoad()
{
    if (m_loaded || m_closed || !m_loading.isValid())
        return; // taken in already, or the page was left while it was loading
    // Returns at once when the watcher calls, and blocks when waitForStorage() comes before the
    // end of the load.
    m_loading.waitForFinished();
    // Set whatever adopt() answers: after an error the page still counts as loaded, and
    // storageFailed goes out before loadedChanged.
    m_loaded = true;
    const QString error = m_session->adopt(m_loading.result());
    if (!error.isEmpty())
        emit storageFailed(error);
    emit loadedChanged();
    maybeShowStartDialog();
}

void LotoPageState::maybeShowStartDialog()
{
    if (m_loaded && m_delayElapsed && !m_closed && !games().isEmpty() && !freeDraw())
        m_progress->show(false);
}

void LotoPageState::waitForStorage()
{
    applyLoad();
}

// ---- the settings -----------------------------------------------------------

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
    m_sound->load();
}

void LotoPageState::_initializePreferences()
{
    _loadSettings();
}

// Copies the settings into the page, so a later change in them shows only after another call. The
// drawn colour is kept twice, here and in the board, and both copies must be set together. One
// optionsChanged at the end serves all the properties read from these fields.
void LotoPageState::_loadSettings()
{
    Settings &settings = m_evening->settings();
    m_options->read(settings);
    m_associationName = settings.companyName().trimmed();
    m_picturePath = settings.picturePath();
    m_partnersLogoPathList = settings.partnerLogos();
    m_drawnColor = settings.drawnColor();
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

void LotoPageState::setVoice(Voice *voice)
{
    m_announcer->setVoice(voice);
    m_options->setVoice(voice);
}

// ---- leaving and redraws ----------------------------------------------------

void LotoPageState::closeBoxes()
{
    if (m_closed)
        return;
    // Set before the wait. A finished signal that arrives later then stops in applyLoad(), and
    // nothing is adopted into a session already closed. It also makes the destructor's call do
    // nothing after the view's own.
    m_closed = true;
    // Boxes being opened on the worker are closed with the others.
    if (m_loading.isValid())
        m_loading.waitForFinished();
    if (m_session)
        m_session->close();
    m_announcer->clear();
}

// The session's sets hold numbers from 1 and the board holds cells from 0: number 39 is cell 38.
void LotoPageState::syncBoard()
{
    const DrawnSet &drawn = m_session->drawnSet();
    const DrawnSet &turned = m_session->turnedNumbers();
    for (int cell = 0; cell < LotoBoardModel::Size; ++cell)
        m_board->setCell(cell, drawn.contains(cell + 1), turned.contains(cell + 1));
}

// The board is brought up to date before any signal, so a view that reads it on drawChanged finds
// the new cells.
void LotoPageState::onSessionChanged()
{
    syncBoard();
    emit drawChanged();
    emit headerChanged();
    emit gameWinnersChanged();
    // Compared with the value last shown, so the signal goes out only when the draw starts or
    // stops being in progress.
    if (m_drawInProgress != m_session->drawInProgress()) {
        m_drawInProgress = m_session->drawInProgress();
        emit drawInProgressChanged();
    }
}

// Does nothing on success, so callers can pass an outcome without testing it first.
void LotoPageState::showFailure(const Outcome &outcome)
{
    if (!outcome)
        emit notice(outcome.error, false);
}

// The style follows from the wording: a text that contains "remis à 0" is shown in orange, while
// "Dernier tirage annulé (12)" is not. Rewording a reset notice without that mark changes its
// look.
void LotoPageState::showNotification(const QString &text)
{
    emit notice(text, text.contains(LotoText::ResetMark));
}

} // namespace ferovine
