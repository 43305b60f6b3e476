#pragma once

#include "ui/draw/checkercardmodel.h"
#include "ui/draw/lotoboardmodel.h"
#include "ui/draw/drawsound.h"
#include "ui/draw/voice.h"
#include "draw/drawsession.h"

#include "ui/app/palette.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QFuture>
#include <memory>

namespace ferovine {

class Box;
class BoxStore;
class Game;
class LottoCard;
class Prize;
class Preferences;

// Texts of the draw page used in more than one place.
namespace LotoText {
inline const QString ResetNotice = DrawText::ResetNotice;
inline const QString RangeNotice = DrawText::RangeNotice;
// The mark of the notices shown in orange with a refresh symbol.
inline const QString ResetMark = QStringLiteral("remis à 0");
} // namespace LotoText

// State of the draw page (route "/loto"): the draw session of the evening
// shown to QML, with what belongs to the page alone: the options read from
// the preferences, the board's cells, the sound and the voice, the fields of
// the game edit dialog and the contents of the other dialogs.
//
// The session writes each change before it returns; the page plays and
// announces after that, and shows a notice when a write failed. The boxes
// are read on a worker when the page opens. Dialogs are split: the state
// asks for one through a signal and the view calls back with the answer.
class LotoPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Options (preferences).
    Q_PROPERTY(bool soundEffects READ soundEffects WRITE setSoundEffects NOTIFY optionsChanged)
    Q_PROPERTY(bool notifyWinners READ notifyWinners WRITE setNotifyWinners NOTIFY optionsChanged)
    Q_PROPERTY(bool randomButton READ randomButton WRITE setRandomButton NOTIFY optionsChanged)
    Q_PROPERTY(bool checkButton READ checkButton WRITE setCheckButton NOTIFY optionsChanged)
    Q_PROPERTY(QString picturePath READ picturePath NOTIFY optionsChanged)
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl NOTIFY optionsChanged)
    Q_PROPERTY(QStringList partnersLogoPathList READ partnersLogoPathList NOTIFY optionsChanged)
    Q_PROPERTY(QList<QUrl> partnerLogoUrls READ partnerLogoUrls NOTIFY optionsChanged)
    Q_PROPERTY(QColor drawnColor READ drawnColor NOTIFY optionsChanged)
    Q_PROPERTY(bool audioReady READ audioReady NOTIFY audioReadyChanged)
    // The public screen shows the buyer's name beside a winning card's number.
    Q_PROPERTY(bool showWinnerNames READ showWinnerNames WRITE setShowWinnerNames NOTIFY optionsChanged)
    // The association's name (settings), shown in the public screen's header.
    Q_PROPERTY(QString associationName READ associationName NOTIFY optionsChanged)
    Q_PROPERTY(bool voiceAnnouncements READ voiceAnnouncements WRITE setVoiceAnnouncements NOTIFY optionsChanged)
    Q_PROPERTY(bool voiceAvailable READ voiceAvailable NOTIFY optionsChanged)
    Q_PROPERTY(QString voiceUnavailableReason READ voiceUnavailableReason NOTIFY optionsChanged)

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
    Q_PROPERTY(QString currentType READ currentType WRITE setCurrentType NOTIFY gameChanged)
    Q_PROPERTY(int currentTypeIndex READ currentTypeIndex NOTIFY gameChanged)
    Q_PROPERTY(QStringList gameTypes READ gameTypes CONSTANT)
    Q_PROPERTY(bool freeDraw READ freeDraw NOTIFY gameChanged)
    Q_PROPERTY(bool hasCurrentGame READ hasCurrentGame NOTIFY gameChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY headerChanged)
    Q_PROPERTY(QStringList headerPrizes READ headerPrizes NOTIFY gameChanged)
    // For the organiser only: "À 1 numéro : 3 cartons"; empty for a type that never wins.
    Q_PROPERTY(int nearWinCount READ nearWinCount NOTIFY headerChanged)
    Q_PROPERTY(QString nearWinText READ nearWinText NOTIFY headerChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

    // Contents of the dialogs.
    Q_PROPERTY(bool progressMarking READ progressMarking NOTIFY progressChanged)
    Q_PROPERTY(QVariantList progressGames READ progressGames NOTIFY progressChanged)
    Q_PROPERTY(int progressHighlight READ progressHighlight NOTIFY progressChanged)
    Q_PROPERTY(CheckerCardModel *checkerCards READ checkerCards CONSTANT)
    Q_PROPERTY(QString checkerSearch READ checkerSearch WRITE setCheckerSearch NOTIFY checkerSearchChanged)
    // The lines of the winner dialog while it is open: every winner announced
    // since it opened, in the order found.
    Q_PROPERTY(QStringList winnerLines READ winnerLines NOTIFY winnerLinesChanged)
    // The winners of the game in play (or free draw) as they are found:
    // maps of "number", "buyer" and "line" (winnerLine), from the draw session.
    Q_PROPERTY(QVariantList gameWinners READ gameWinners NOTIFY gameWinnersChanged)
    // The same winners for the hall's screen: "39", or "39 - Jean" when
    // showWinnerNames is on. Never a phone or an e-mail.
    Q_PROPERTY(QStringList publicWinners READ publicWinners NOTIFY gameWinnersChanged)
    Q_PROPERTY(QString editNumberText READ editNumberText WRITE setEditNumberText NOTIFY editFieldsChanged)
    Q_PROPERTY(QString editPrizeText READ editPrizeText WRITE setEditPrizeText NOTIFY editFieldsChanged)
    Q_PROPERTY(QString editCustomTypeText READ editCustomTypeText WRITE setEditCustomTypeText NOTIFY editFieldsChanged)

public:
    static inline const QColor DefaultDrawnColor = QColor::fromRgba(palette::defaultDrawnNumbers);

    // For QML: the shared preferences and box store, the system's audio output.
    explicit LotoPageState(QObject *parent = nullptr);
    // For tests and tools: explicit stores; without a sound the page plays nothing.
    LotoPageState(Preferences &prefs, BoxStore &store, std::unique_ptr<DrawSound> sound = {},
                  QObject *parent = nullptr);
    ~LotoPageState() override;

    // Opening the page: the sound, the options, then the boxes read on a
    // worker (and the progress dialog 100 ms later at the earliest). Runs once.
    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

    // Tests and tools: waits until the boxes are read and taken in. Every
    // other change is written before its call returns.
    void waitForStorage();
    DrawSession *session() const { return m_session; }

    // ---- options --------------------------------------------------------
    bool soundEffects() const { return m_soundEffects; }
    bool notifyWinners() const { return m_notifyWinners; }
    bool randomButton() const { return m_randomButton; }
    bool checkButton() const { return m_checkButton; }
    bool showWinnerNames() const { return m_showWinnerNames; }
    QString associationName() const { return m_associationName; }
    QString picturePath() const { return m_picturePath; }
    QUrl pictureUrl() const;
    QStringList partnersLogoPathList() const { return m_partnersLogoPathList; }
    QList<QUrl> partnerLogoUrls() const;
    QColor drawnColor() const { return m_drawnColor; }
    bool audioReady() const { return m_audioReady; }
    // On when asked for and the voice can speak French.
    bool voiceAnnouncements() const { return m_voiceAnnouncements && voiceAvailable(); }
    bool voiceAvailable() const;
    QString voiceUnavailableReason() const;
    // The voice that reads numbers and winners; none by default for tests and
    // tools (the page made by QML uses the system's). Set before start().
    void setVoice(Voice *voice);
    // The options dialog: the option changes at once and is stored.
    void setSoundEffects(bool on);
    void setNotifyWinners(bool on);
    void setRandomButton(bool on);
    void setCheckButton(bool on);
    void setShowWinnerNames(bool on);
    // Refused (stays off) while the voice is unavailable.
    void setVoiceAnnouncements(bool on);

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
    // The checker dialog opens: its search is emptied and its cards, sorted
    // by number, are listed anew.
    Q_INVOKABLE void openChecker();
    CheckerCardModel *checkerCards() const { return m_checkerCards; }
    // The checker's search field: the cards whose number begins with the
    // digits typed, by number (so an exact number comes first).
    QString checkerSearch() const { return m_checkerSearch; }
    void setCheckerSearch(const QString &text);
    QStringList winnerLines() const { return m_winnerLines; }
    // The winner dialog was closed: the next winners open it afresh.
    Q_INVOKABLE void winnerDialogClosed();
    QVariantList gameWinners() const;
    QStringList publicWinners() const;
    // The banner of the public screen for a winning card: "Carton n° 39 gagnant !",
    // with the buyer's name on a second line when showWinnerNames is on.
    QString publicBanner(const LottoCard &card) const;
    // A code read by the scanner: "status" is "card" (then "value" is the
    // card's number, and the short sound plays), "foreign", "missing" or
    // "unreadable", with "message" in French for all but "card".
    Q_INVOKABLE QVariantMap scannedCode(const QString &text);
    // The checker's verdict for the value of a chosen entry.
    Q_INVOKABLE bool isWinningCard(const QString &value) const;
    // The chosen card as the checker shows it: "found", "number", "buyer",
    // "rows" (three lists of {value, drawn}), "completeRows", "rowsText",
    // "missing" and "missingText" for the type in play.
    Q_INVOKABLE QVariantMap describeCard(const QString &value) const;

    int nearWinCount() const { return m_session->nearWinCount(); }
    QString nearWinText() const;

    // ---- games ----------------------------------------------------------
    int displayedGameNumber() const { return m_session->displayedGameNumber(); }
    QString displayedPrize() const { return m_session->displayedPrize(); }
    QString currentType() const { return m_session->currentType(); }
    // The game edit dialog's choice: takes effect at once.
    void setCurrentType(const QString &type);
    int currentTypeIndex() const;
    static QStringList gameTypes();
    bool freeDraw() const { return m_session->freeDraw(); }
    bool hasCurrentGame() const { return bool(m_session->currentGame()); }
    std::shared_ptr<Game> currentGame() const { return m_session->currentGame(); }
    QList<std::shared_ptr<Game>> games() const { return m_session->games(); }
    // In the box's order, sorted by number once the checker opened.
    QList<std::shared_ptr<LottoCard>> cards() const;
    // "Tirage 3 (libre) #5"
    QString headerTitle() const;
    // The prize lines of the header.
    QStringList headerPrizes() const;
    // Names of the prizes linked to `game`, in the prizes box's order.
    QStringList getSelectedPrizesForGame(const Game &game) const;
    bool loaded() const { return m_loaded; }

    // The progress dialog: marking finishes the current game first (it comes
    // back unfinished on cancel). Opens the summary when every game is done.
    Q_INVOKABLE void showGameProgressDialog(bool markCurrentGameAsCompleted = false);
    bool progressMarking() const { return m_progressMarking; }
    QVariantList progressGames() const { return m_progressGames; }
    int progressHighlight() const { return m_progressHighlight; }
    // "Annuler" of the progress dialog.
    Q_INVOKABLE void cancelGameProgress();
    // "Démarrer la partie" or "Commencer".
    Q_INVOKABLE void confirmGameProgress();
    Q_INVOKABLE void nextGame();
    // "Continuer" of "Tirages terminés", "Continuer en tirage libre" of the summary.
    Q_INVOKABLE void enterFreeDraw();
    Q_INVOKABLE void nextFreeGame(bool reset);

    // ---- game edit dialog -----------------------------------------------
    QString editNumberText() const { return m_editNumberText; }
    QString editPrizeText() const { return m_editPrizeText; }
    QString editCustomTypeText() const { return m_editCustomTypeText; }
    void setEditNumberText(const QString &text);
    void setEditPrizeText(const QString &text);
    void setEditCustomTypeText(const QString &text);
    // "Editer les infos de la partie": the number field shows the displayed number.
    Q_INVOKABLE void editGame();
    // "Valider": false (the dialog stays open) when the number is not an integer.
    Q_INVOKABLE bool validateGameEdit();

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
    void progressChanged();
    void editFieldsChanged();
    void checkerSearchChanged();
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
    void progressDialogRequested();
    void summaryDialogRequested();
    void drawsFinishedDialogRequested();
    // A box could not be opened (a failed write is a notice).
    void storageFailed(const QString &message);

private:
    void applyLoad();
    void maybeShowStartDialog();
    // A number drawn through the session: sound, voice, notice, winners.
    bool drawNumber(int n);
    void announceWinners(const QList<std::shared_ptr<LottoCard>> &cards);
    void onSessionChanged();
    void syncBoard();
    void showFailure(const Outcome &outcome);
    void onPlayFailed(const QString &error);
    void setOption(bool &field, const QString &key, bool on);
    void showNotification(const QString &text);
    bool soundWillPlay() const;

    Preferences &m_prefs;
    BoxStore &m_store;
    DrawSession *m_session = nullptr;
    DrawSound *m_sound = nullptr;
    LotoBoardModel *m_board = nullptr;
    QFuture<DrawSession::Loaded> m_loading;
    bool m_started = false;
    bool m_loaded = false;
    bool m_delayElapsed = false;
    bool m_closed = false;
    bool m_drawInProgress = false; // as last shown
    bool m_checkerSorted = false;

    // Options.
    bool m_soundEffects = true;
    bool m_notifyWinners = false;
    bool m_randomButton = false;
    bool m_checkButton = false;
    bool m_showWinnerNames = false;
    QString m_associationName;
    QString m_picturePath;
    QStringList m_partnersLogoPathList;
    QColor m_drawnColor = DefaultDrawnColor;
    bool m_audioReady = false;
    bool m_voiceAnnouncements = false;
    VoiceAnnouncer *m_announcer = nullptr;

    // Dialogs.
    bool m_progressMarking = false;
    QVariantList m_progressGames;
    int m_progressHighlight = -1;
    CheckerCardModel *m_checkerCards = nullptr;
    QString m_checkerSearch;
    QStringList m_winnerLines;
    QString m_editNumberText;
    QString m_editPrizeText;
    QString m_editCustomTypeText;
};

} // namespace ferovine
