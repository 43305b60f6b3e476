#pragma once

#include "draw/drawsession.h"
#include "evening/settings.h"
#include "ui/draw/cardchecker.h"
#include "ui/draw/drawoptions.h"
#include "ui/draw/drawsound.h"
#include "ui/draw/gameeditform.h"
#include "ui/draw/gameprogress.h"
#include "ui/draw/lotoboardmodel.h"
#include "ui/draw/voice.h"

#include <QColor>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace ferovine {

class Evening;
class Game;
class LottoCard;

// Texts of the draw page used in more than one place.
namespace LotoText {
inline const QString ResetNotice = DrawText::ResetNotice;
inline const QString RangeNotice = DrawText::RangeNotice;
// The mark of the notices shown in orange with a refresh symbol.
inline const QString ResetMark = QStringLiteral("remis à 0");
} // namespace LotoText

// State of the draw page (route "/loto"): the evening's draw session shown to
// QML. The page itself holds the draw (the numbers, the board, the header,
// the winners announced, the sound and the voice); its other concerns are
// parts of their own: the options (shared with the settings page), the card
// checker, the game edit form, and the progress from game to game.
//
// The session writes each change before it returns; the page plays and
// announces after that, and shows a notice when a write failed. The boxes
// are read on a worker when the page opens. Dialogs are split: the state
// asks for one through a signal and the view calls back with the answer.
class LotoPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The parts.
    Q_PROPERTY(ferovine::DrawOptions *options READ options CONSTANT)
    Q_PROPERTY(ferovine::CardChecker *checker READ checker CONSTANT)
    Q_PROPERTY(ferovine::GameEditForm *gameEdit READ gameEdit CONSTANT)
    Q_PROPERTY(ferovine::GameProgress *progress READ progress CONSTANT)

    // What the screen shows from the settings.
    Q_PROPERTY(QString picturePath READ picturePath NOTIFY optionsChanged)
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl NOTIFY optionsChanged)
    Q_PROPERTY(QStringList partnersLogoPathList READ partnersLogoPathList NOTIFY optionsChanged)
    Q_PROPERTY(QList<QUrl> partnerLogoUrls READ partnerLogoUrls NOTIFY optionsChanged)
    Q_PROPERTY(QColor drawnColor READ drawnColor NOTIFY optionsChanged)
    // The association's name, shown in the public screen's header.
    Q_PROPERTY(QString associationName READ associationName NOTIFY optionsChanged)
    Q_PROPERTY(bool audioReady READ audioReady NOTIFY audioReadyChanged)

    // The draw.
    Q_PROPERTY(QList<int> drawnNumbers READ drawnNumbers NOTIFY drawChanged)
    Q_PROPERTY(int drawnCount READ drawnCount NOTIFY drawChanged)
    Q_PROPERTY(int lastNumber READ lastNumber NOTIFY drawChanged)
    Q_PROPERTY(int secondLastNumber READ secondLastNumber NOTIFY drawChanged)
    Q_PROPERTY(int thirdLastNumber READ thirdLastNumber NOTIFY drawChanged)
    Q_PROPERTY(LotoBoardModel *board READ board CONSTANT)
    Q_PROPERTY(bool drawInProgress READ drawInProgress NOTIFY drawInProgressChanged)

    // The game in play, as the header shows it.
    Q_PROPERTY(int displayedGameNumber READ displayedGameNumber NOTIFY gameChanged)
    Q_PROPERTY(QString displayedPrize READ displayedPrize NOTIFY gameChanged)
    Q_PROPERTY(QString currentType READ currentType NOTIFY gameChanged)
    Q_PROPERTY(bool freeDraw READ freeDraw NOTIFY gameChanged)
    Q_PROPERTY(bool hasCurrentGame READ hasCurrentGame NOTIFY gameChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY headerChanged)
    Q_PROPERTY(QStringList headerPrizes READ headerPrizes NOTIFY gameChanged)
    // For the organiser only: "À 1 numéro : 3 cartons"; empty for a type that never wins.
    Q_PROPERTY(int nearWinCount READ nearWinCount NOTIFY headerChanged)
    Q_PROPERTY(QString nearWinText READ nearWinText NOTIFY headerChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

    // The winners.
    // The lines of the winner dialog while it is open: every winner announced
    // since it opened, in the order found.
    Q_PROPERTY(QStringList winnerLines READ winnerLines NOTIFY winnerLinesChanged)
    // The winners of the game in play (or free draw) as they are found:
    // maps of "number", "buyer" and "line" (winnerLine), from the draw session.
    Q_PROPERTY(QVariantList gameWinners READ gameWinners NOTIFY gameWinnersChanged)
    // The same winners for the hall's screen: "39", or "39 - Jean" when
    // the option showWinnerNames is on. Never a phone or an e-mail.
    Q_PROPERTY(QStringList publicWinners READ publicWinners NOTIFY gameWinnersChanged)

public:
    // For QML: the evening of the engine's application, the system's audio
    // output and voice.
    explicit LotoPageState(QObject *parent = nullptr);
    // For tests and tools: an explicit evening; without a sound the page plays nothing.
    LotoPageState(Evening &evening, std::unique_ptr<DrawSound> sound = {}, QObject *parent = nullptr);
    ~LotoPageState() override;

    // Opening the page: the sound, the options, then the boxes read on a
    // worker (and the progress dialog 100 ms later at the earliest). Runs once.
    void start();
    void classBegin() override;
    void componentComplete() override { start(); }

    // Tests and tools: waits until the boxes are read and taken in. Every
    // other change is written before its call returns.
    void waitForStorage();
    DrawSession *session() const { return m_session; }
    Evening *evening() const { return m_evening; }

    DrawOptions *options() const { return m_options; }
    CardChecker *checker() const { return m_checker; }
    GameEditForm *gameEdit() const { return m_gameEdit; }
    GameProgress *progress() const { return m_progress; }

    // ---- what the screen shows from the settings --------------------------
    QString associationName() const { return m_associationName; }
    QString picturePath() const { return m_picturePath; }
    QUrl pictureUrl() const;
    QStringList partnersLogoPathList() const { return m_partnersLogoPathList; }
    QList<QUrl> partnerLogoUrls() const;
    QColor drawnColor() const { return m_drawnColor; }
    bool audioReady() const { return m_audioReady; }
    // The voice that reads numbers and winners; none by default for tests and
    // tools (the page made by QML uses the system's). Set before start().
    void setVoice(Voice *voice);

    Q_INVOKABLE void _initializeAudio();
    Q_INVOKABLE void _initializePreferences();
    Q_INVOKABLE void _loadSettings();

    // ---- the draw -------------------------------------------------------
    QList<int> drawnNumbers() const { return m_session->drawnNumbers(); }
    int drawnCount() const { return m_session->drawnCount(); }
    int lastNumber() const { return m_session->lastNumber(); }
    int secondLastNumber() const { return m_session->secondLastNumber(); }
    int thirdLastNumber() const { return m_session->thirdLastNumber(); }
    LotoBoardModel *board() const { return m_board; }
    // Colour of the cell of number i at index i - 1.
    QList<QColor> boardColors() const;
    QSet<int> turnedCells() const;
    bool drawInProgress() const { return m_session->drawInProgress(); }

    // Draws n (1..90, not drawn yet), writes it into the game in play and
    // searches for winners; a number already drawn only repeats the search.
    Q_INVOKABLE void addNumber(int n);
    // Draws a number not drawn yet at random; 0 when nothing was drawn (all
    // 90 are drawn, or the disk refused the draw).
    Q_INVOKABLE int randomDraw();
    Q_INVOKABLE void undoLastNumber();
    Q_INVOKABLE void resetGame();
    // The keyboard entry on Enter. True when the number was drawn: the view
    // then empties the field and gives it the focus again.
    Q_INVOKABLE bool submitKeyboardEntry(const QString &text);
    Q_INVOKABLE void playDrawSound();

    // ---- winners --------------------------------------------------------
    // Every sold card that wins now, in the cards box's order; flags each
    // card and adds its number to the game's winners.
    QList<std::shared_ptr<LottoCard>> findWinningCards();
    QList<std::shared_ptr<LottoCard>> winnersFound() const { return m_session->winners(); }
    // "Carton: #12 - propriétaire: Jean"
    static QString winnerLine(const LottoCard &card);
    QStringList winnerLines() const { return m_winnerLines; }
    // The winner dialog was closed: the next winners open it afresh.
    Q_INVOKABLE void winnerDialogClosed();
    QVariantList gameWinners() const;
    QStringList publicWinners() const;
    // The banner of the public screen for a winning card: "Carton n° 39 gagnant !",
    // with the buyer's name on a second line when the names are shown.
    QString publicBanner(const LottoCard &card) const;

    int nearWinCount() const { return m_session->nearWinCount(); }
    QString nearWinText() const;

    // ---- the game in play -------------------------------------------------
    int displayedGameNumber() const { return m_session->displayedGameNumber(); }
    QString displayedPrize() const { return m_session->displayedPrize(); }
    QString currentType() const { return m_session->currentType(); }
    bool freeDraw() const { return m_session->freeDraw(); }
    bool hasCurrentGame() const { return bool(m_session->currentGame()); }
    std::shared_ptr<Game> currentGame() const { return m_session->currentGame(); }
    QList<std::shared_ptr<Game>> games() const { return m_session->games(); }
    // In the box's order, sorted by number once the checker opened.
    QList<std::shared_ptr<LottoCard>> cards() const;
    // "Tirage 3 (libre) #5"
    QString headerTitle() const;
    // The prize lines of the header.
    QStringList headerPrizes() const { return m_session->headerPrizes(); }
    bool loaded() const { return m_loaded; }

    // ---- leaving ----------------------------------------------------------
    // Closes every open box of the store once the opening is done. Returns
    // when they are closed, so that the next page finds them free.
    Q_INVOKABLE void closeBoxes();

signals:
    void optionsChanged();
    void audioReadyChanged();
    void drawChanged();
    void drawInProgressChanged();
    void gameChanged();
    void headerChanged();
    void loadedChanged();
    void winnerLinesChanged();
    void gameWinnersChanged();

    // A transient notice; `resetStyle` for the orange one with a refresh symbol.
    void notice(const QString &text, bool resetStyle);
    // A draw found new winners and their records are written (always emitted).
    void winnersAnnounced(const QStringList &lines);
    // The same, when the winner dialog is wanted (option "notifyWinners");
    // `lines` holds every winner since the dialog opened (winnerLines).
    void winnerDialogRequested(const QStringList &lines);
    // New winners to show on the public screen, one banner each (option
    // "notifyWinners", which governs both screens).
    void publicBannersRequested(const QStringList &banners);
    // A box could not be opened (a failed write is a notice).
    void storageFailed(const QString &message);

private:
    // Takes the evening's draw session and the sound, and ties the parts to them.
    void bind(Evening &evening, std::unique_ptr<DrawSound> sound);
    void applyLoad();
    void maybeShowStartDialog();
    // A number drawn through the session: sound, voice, notice, winners.
    bool drawNumber(int n);
    void announceWinners(const QList<std::shared_ptr<LottoCard>> &cards);
    void onSessionChanged();
    void syncBoard();
    void showFailure(const Outcome &outcome);
    void onPlayFailed(const QString &error);
    void showNotification(const QString &text);
    bool soundWillPlay() const;
    bool voiceOn() const { return m_options->voiceAnnouncements(); }

    Evening *m_evening = nullptr;
    DrawSession *m_session = nullptr;
    DrawSound *m_sound = nullptr;
    LotoBoardModel *m_board = nullptr;
    DrawOptions *m_options = nullptr;
    CardChecker *m_checker = nullptr;
    GameEditForm *m_gameEdit = nullptr;
    GameProgress *m_progress = nullptr;
    QFuture<DrawSession::Loaded> m_loading;
    bool m_started = false;
    bool m_loaded = false;
    bool m_delayElapsed = false;
    bool m_closed = false;
    bool m_drawInProgress = false; // as last shown

    // What the screen shows from the settings.
    QString m_associationName;
    QString m_picturePath;
    QStringList m_partnersLogoPathList;
    QColor m_drawnColor = Settings::DefaultDrawnColor;
    bool m_audioReady = false;
    VoiceAnnouncer *m_announcer = nullptr;

    QStringList m_winnerLines;
};

} // namespace ferovine
