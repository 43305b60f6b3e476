// The draw page: opening, options and leaving.
#include "ui/draw/lotopagestate.h"

#include "draw/drawlog.h"
#include "ui/draw/lotoboardmodel.h"
#include "ui/draw/drawsound.h"
#include "models/game.h"
#include "shell/colortext.h"
#include "shell/preferences.h"
#include "store/boxstore.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace ferovine {


LotoPageState::LotoPageState(QObject *parent)
    : LotoPageState(Preferences::instance(), BoxStore::instance(),
                    std::make_unique<SystemDrawSound>(), parent)
{
    setVoice(&SystemVoice::shared());
}

LotoPageState::LotoPageState(Preferences &prefs, BoxStore &store, std::unique_ptr<DrawSound> sound,
                             QObject *parent)
    : QObject(parent),
      m_prefs(prefs),
      m_store(store),
      m_session(new DrawSession(store, this)),
      m_sound(sound.release()),
      m_board(new LotoBoardModel(this)),
      m_checkerCards(new CheckerCardModel(this))
{
    m_announcer = new VoiceAnnouncer(nullptr, this);
    if (m_sound)
        m_sound->setParent(this);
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

void LotoPageState::start()
{
    if (m_started)
        return;
    m_started = true;
    _initializeAudio();
    _initializePreferences();
    emit gameChanged();
    emit headerChanged();

    BoxStore *store = &m_store;
    m_loading = QtConcurrent::run([store] { return DrawSession::load(*store); });
    auto *watcher = new QFutureWatcher<DrawSession::Loaded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        applyLoad();
    });
    watcher->setFuture(m_loading);
    QTimer::singleShot(100, this, [this] {
        m_delayElapsed = true;
        maybeShowStartDialog();
    });
}

void LotoPageState::applyLoad()
{
    if (m_loaded || m_closed || !m_loading.isValid())
        return; // taken in already, or the page was left while it was loading
    m_loading.waitForFinished();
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
        showGameProgressDialog(false);
}

void LotoPageState::waitForStorage()
{
    applyLoad();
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
    m_sound->load();
}

void LotoPageState::_initializePreferences()
{
    _loadSettings();
}

void LotoPageState::_loadSettings()
{
    m_soundEffects = m_prefs.getBool(PrefKey::soundEffects).value_or(true);
    m_notifyWinners = m_prefs.getBool(PrefKey::notifyWinners).value_or(false);
    m_randomButton = m_prefs.getBool(PrefKey::randomButton).value_or(false);
    m_checkButton = m_prefs.getBool(PrefKey::checkButton).value_or(false);
    m_showWinnerNames = m_prefs.getBool(PrefKey::showWinnerNames).value_or(false);
    m_associationName = m_prefs.getString(PrefKey::companyName).value_or(QString()).trimmed();
    m_voiceAnnouncements = m_prefs.getBool(PrefKey::voiceAnnouncements).value_or(false);
    m_picturePath = m_prefs.getString(PrefKey::picturePath).value_or(QString());
    m_partnersLogoPathList = m_prefs.getStringList(PrefKey::partnersLogoPathList).value_or(QStringList());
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

void LotoPageState::setShowWinnerNames(bool on)
{
    setOption(m_showWinnerNames, PrefKey::showWinnerNames, on);
    emit gameWinnersChanged();
}

void LotoPageState::setVoice(Voice *voice)
{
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
    if (on && !voiceAvailable()) {
        emit optionsChanged(); // the switch goes back to off
        return;
    }
    setOption(m_voiceAnnouncements, PrefKey::voiceAnnouncements, on);
}

// ---- leaving and redraws ----------------------------------------------------

void LotoPageState::closeBoxes()
{
    if (m_closed)
        return;
    m_closed = true;
    // Boxes being opened on the worker are closed with the others.
    if (m_loading.isValid())
        m_loading.waitForFinished();
    m_session->close();
    m_announcer->clear();
}

void LotoPageState::syncBoard()
{
    const DrawnSet &drawn = m_session->drawnSet();
    const DrawnSet &turned = m_session->turnedNumbers();
    for (int cell = 0; cell < LotoBoardModel::Size; ++cell)
        m_board->setCell(cell, drawn.contains(cell + 1), turned.contains(cell + 1));
}

void LotoPageState::onSessionChanged()
{
    syncBoard();
    emit drawChanged();
    emit headerChanged();
    emit gameWinnersChanged();
    if (m_drawInProgress != m_session->drawInProgress()) {
        m_drawInProgress = m_session->drawInProgress();
        emit drawInProgressChanged();
    }
}

void LotoPageState::showFailure(const Outcome &outcome)
{
    if (!outcome)
        emit notice(outcome.error, false);
}

void LotoPageState::showNotification(const QString &text)
{
    emit notice(text, text.contains(LotoText::ResetMark));
}

} // namespace ferovine
