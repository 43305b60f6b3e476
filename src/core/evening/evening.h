#pragma once

#include "cards/cardbook.h"
#include "draw/drawsession.h"
#include "evening/logolibrary.h"
#include "evening/settings.h"
#include "games/gamebook.h"
#include "prizes/prizebook.h"
#include "print/cardpdf.h"
#include "report/reportpdf.h"
#include "shell/outcome.h"
#include "stats/statistics.h"

#include <QDate>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <memory>

namespace ferovine {

class BoxStore;
class Preferences;

// What the evening's report is written to.
struct ReportRequest {
    QDate date;
    QString pdfPath;
    // The folder of the CSV files; none are written when it is empty.
    QString csvFolder;
    // Make the PDF's folder when it is missing (the dashboard's dated folder).
    bool makeFolder = false;
    ReportPdfOptions fonts;
};

// How writing the report ended: the files written, in order (the PDF first),
// and the French reason when it stopped.
struct ReportWriting {
    QStringList files;
    QString failure;
    // The data could not be read: nothing was written.
    bool unreadable = false;
    bool ok() const { return failure.isEmpty(); }
};

// "Partie suivante": the game in play marked done, and the progress dialog's contents.
struct GameFinishing {
    Outcome outcome;
    DrawSession::Progress progress;
};

// The whole of "Partie suivante" then "Démarrer la partie" (or the free draw
// when no game is left), as a step without dialogs takes it.
struct NextGameStep {
    Outcome outcome;
    // No game left: the draw went on in free-draw mode.
    bool freeDraw = false;
};

// One evening: the data of one data folder (the three boxes, the logos,
// the report and the cards PDF) with its preferences. It owns the box store,
// the typed settings, the four services and the workflows that span them:
// the report, finishing a game and beginning the next, the logo library and
// the data reset. The window, the command-line tool, the benchmarks and the
// tests each build one; the page states receive it.
//
// The services open their boxes when a page (or a command) starts using
// them and close the store when it is left; each keeps no memory between
// two openings. Used from one thread, but for writeReport(), which may run
// on a worker.
class Evening {
public:
    // `dataFolder` may be empty (no documents folder): every box then
    // refuses to open and the services work in memory only.
    Evening(QString dataFolder, QString preferencesFile);
    ~Evening();
    Evening(const Evening &) = delete;
    Evening &operator=(const Evening &) = delete;

    // The preferences file of the user's application configuration folder.
    static QString defaultPreferencesFile();

    QString dataFolder() const { return m_dataFolder; }
    BoxStore &store() { return *m_store; }
    Preferences &preferences() { return *m_preferences; }
    Settings &settings() { return *m_settings; }
    CardBook &cards() { return *m_cards; }
    DrawSession &draw() { return *m_draw; }
    GameBook &games() { return *m_games; }
    PrizeBook &prizes() { return *m_prizes; }
    LogoLibrary &logos() { return *m_logos; }

    // Closes every open box of the store, ignoring failures.
    void closeBoxes();

    // ---- cards ----
    // Opens the cards for a page or a command: new cards take the
    // association's name.
    Outcome openCards();
    // The cards PDF of the data folder, rewritten by every print.
    QString cardsPdfPath() const;
    // A print of `cards` into `pdfPath`, with the association's logo when one is set.
    CardPrintJob printJob(const QList<CardPtr> &cards, const QString &pdfPath,
                          PrintLayout layout = PrintLayout::TwoPerPage);

    // ---- the dashboard's figures ----
    // Reads the figures (loadStatistics) on a worker; nothing when a box
    // could not be read. Thread-safe.
    QFuture<std::optional<Statistics>> readStatistics();
    // Starts reading them at once, so that the reading runs while the window
    // loads; takeStatisticsReadAhead() then hands the reading over, once.
    void readStatisticsAhead();
    QFuture<std::optional<Statistics>> takeStatisticsReadAhead();

    // ---- the evening's report ----
    // The dashboard's report of `date`: its PDF and its CSV files in
    // <data folder>/bilan_ferovine_2026-12-16, made when missing.
    ReportRequest reportRequest(const QDate &date);
    static QString reportFolder(const QString &dataFolder, const QDate &date);
    // Reads the evening (association and logo from the settings), then
    // writes the PDF, then the CSV files. Thread-safe.
    ReportWriting writeReport(const ReportRequest &request);

    // ---- from game to game ----
    // "Partie suivante": the game in play is marked done (unless the write
    // fails) and the progress dialog shows the games, the next one highlighted.
    GameFinishing finishGame();
    // "Annuler" of that dialog: the game is in play again.
    Outcome resumeGame();
    // "Démarrer la partie": the finished game is written done and the next
    // unfinished one begins.
    DrawSession::NextGame beginNextGame();
    // "Continuer" when no game is left: free-draw mode.
    void continueInFreeDraw();
    // The three above in one step, without dialogs: finish, begin the next,
    // or go on in free-draw mode when none is left.
    NextGameStep nextGame();

    // ---- logos ----
    // The association's logo: a copy of `source` in the logo library. False
    // when nothing was chosen or the copy failed.
    bool setAssociationLogo(const QString &source);
    // Forgets the logo and deletes its copy.
    bool removeAssociationLogo();
    bool addPartnerLogo(const QString &source);
    // Removes the partner logo at `index`, or all of them.
    bool removePartnerLogo(int index);
    bool removePartnerLogos();

    // ---- resets ----
    // "Réinitialiser les données": the games box, then the cards box,
    // deleted from the disk. Prizes, preferences and logos stay. False (with
    // the reason logged) when a box could not be deleted.
    bool resetData();

private:
    // Deletes the copy at `path` unless the settings still use it.
    void dropLogo(const QString &path);

    QString m_dataFolder;
    std::unique_ptr<BoxStore> m_store;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<CardBook> m_cards;
    std::unique_ptr<DrawSession> m_draw;
    std::unique_ptr<GameBook> m_games;
    std::unique_ptr<PrizeBook> m_prizes;
    std::unique_ptr<LogoLibrary> m_logos;
    CardPrintResources m_printResources;
    QFuture<std::optional<Statistics>> m_statisticsAhead;
};

} // namespace ferovine
