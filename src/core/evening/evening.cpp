/*
 * Wires the card, draw, game and prize services to one shared box store and runs the workflows
 * that span them. Company name, logo paths and cash float are read from the settings at the moment
 * of a call. Statistics are loaded on a worker through a plain pointer to the store, so the
 * destructor waits for an untaken reading before it tears the services down and closes the boxes.
 * Logo removals change the settings first and the file second, because the settings decide whether
 * a copy is still in use.
 */
#include "evening/evening.h"

#include "models/error.h"
#include "sales/salejournal.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "report/eveningreport.h"
#include "report/reportcsv.h"
#include "shell/logging.h"
#include "shell/preferences.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace ferovine {

namespace {

const QString PreferencesFileName = QStringLiteral("preferences.json");
const QString ReportPdfFileName = QStringLiteral("bilan_soiree.pdf");

QString reasonOf(const std::exception &e)
{
    // The pointer form of dynamic_cast yields null for another exception type instead of throwing;
    // what() is then decoded with the system's local encoding.
    const auto *error = dynamic_cast<const Error *>(&e);
    return error ? error->message() : QString::fromLocal8Bit(e.what());
}

} // namespace

// Members are initialised in the order the class declares them: m_logos reads m_dataFolder, not
// the moved-from parameter, and m_settings refers to the preferences built just before it.
// Reordering the declarations would break this.
Evening::Evening(QString dataFolder, QString preferencesFile)
    : m_dataFolder(std::move(dataFolder)),
      m_store(std::make_unique<BoxStore>()),
      m_preferences(std::make_unique<Preferences>(std::move(preferencesFile))),
      m_settings(std::make_unique<Settings>(*m_preferences)),
      m_logos(std::make_unique<LogoLibrary>(m_dataFolder))
{
    m_store->setDirectory(m_dataFolder);
    registerRecordAdapters(*m_store);
    m_cards = std::make_unique<CardBook>(*m_store);
    m_draw = std::make_unique<DrawSession>(*m_store);
    m_games = std::make_unique<GameBook>(*m_store);
    m_prizes = std::make_unique<PrizeBook>(*m_store);
}

Evening::~Evening()
{
    // The worker uses the store through a plain pointer, so the store must not go while it runs. A
    // reading already handed over is no longer waited for here: its holder has to let it finish
    // before the Evening is destroyed.
    if (m_statisticsAhead.isValid())
        m_statisticsAhead.waitForFinished();
    // The door's last sales flushed while their card book is still there.
    if (m_cards)
        m_cards->trySettleDoor();
    // The services let their boxes go before the store closes them.
    m_draw.reset();
    m_cards.reset();
    m_games.reset();
    m_prizes.reset();
    // m_cards is null by now, so this call skips the settling step and goes straight to closing
    // the store.
    closeBoxes();
}

QString Evening::defaultPreferencesFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/')
           + PreferencesFileName;
}

void Evening::closeBoxes()
{
    if (m_cards)
        m_cards->trySettleDoor();
    // The destructor also comes through here, and an exception leaving a destructor would end the
    // program.
    try {
        m_store->closeAll();
    } catch (const std::exception &e) {
        qCDebug(lcShell) << "Closing the boxes failed:" << e.what();
    }
}

// ---- cards ------------------------------------------------------------------------

Outcome Evening::openCards()
{
    // Set again at each opening, so a name changed in the settings since the last one is picked
    // up.
    m_cards->setTitle(m_settings->companyName());
    return m_cards->open();
}

QString Evening::cardsPdfPath() const
{
    return QDir(m_dataFolder).filePath(CardsPdfFileName);
}

CardPrintJob Evening::printJob(const QList<CardPtr> &cards, const QString &pdfPath, PrintLayout layout)
{
    return m_cards->printJob(cards, pdfPath, m_settings->picturePath(), layout);
}

// ---- the dashboard's figures --------------------------------------------------------

QFuture<std::optional<Statistics>> Evening::readStatistics()
{
    // The task captures the store alone, not this, so it touches no other member from the worker
    // thread.
    BoxStore *store = m_store.get();
    return QtConcurrent::run([store]() -> std::optional<Statistics> {
        try {
            return loadStatistics(*store);
        } catch (const std::exception &e) {
            // Silent for the user: the figures keep their previous values.
            qCDebug(lcShell) << "Statistics not loaded:" << e.what();
            return std::nullopt;
        }
    });
}

void Evening::readStatisticsAhead()
{
    // An untaken reading, even a finished one, blocks a new start; once it is taken the member is
    // invalid again and the next call reads afresh.
    if (!m_statisticsAhead.isValid())
        m_statisticsAhead = readStatistics();
}

QFuture<std::optional<Statistics>> Evening::takeStatisticsReadAhead()
{
    // Leaves a default-constructed future behind, so a second take without a new start returns an
    // invalid one; check isValid() before asking for a result.
    return std::exchange(m_statisticsAhead, {});
}

// ---- the evening's report -----------------------------------------------------------

QString Evening::reportFolder(const QString &dataFolder, const QDate &date)
{
    return QDir(dataFolder).filePath(QStringLiteral("bilan_ferovine_") + date.toString(Qt::ISODate));
}

ReportRequest Evening::reportRequest(const QDate &date)
{
    const QString folder = reportFolder(m_dataFolder, date);
    // The fonts are copied into the request here, so writeReport() does not touch m_printResources
    // when it runs on a worker.
    const CardPdfOptions fonts = m_printResources.options();
    return {date, QDir(folder).filePath(ReportPdfFileName), folder, true,
            ReportPdfOptions{fonts.fallbackRegularFont, fonts.fallbackBoldFont}};
}

ReportWriting Evening::writeReport(const ReportRequest &request)
{
    ReportWriting writing;
    EveningReport report;
    try {
        report = loadEveningReport(*m_store, request.date, m_settings->companyName(),
                                   m_settings->picturePath(), m_settings->cashFloat());
    } catch (const std::exception &e) {
        qCWarning(lcShell) << "Report not read:" << e.what();
        writing.failure = QStringLiteral("Lecture des données impossible : %1").arg(reasonOf(e));
        writing.unreadable = true;
        return writing;
    }
    try {
        // The folder comes from the PDF's path, not from csvFolder; the two agree in a request
        // built by reportRequest(). mkpath() also succeeds when the folder already exists.
        const QString folder = QFileInfo(request.pdfPath).absolutePath();
        if (request.makeFolder && !QDir().mkpath(folder)) {
            writing.failure =
                QStringLiteral("Impossible de créer le dossier %1.").arg(QDir::toNativeSeparators(folder));
            return writing;
        }
        writeReportPdf(request.pdfPath, report, request.fonts);
        // Listed as soon as it is written: if the CSV step then throws an Error, files still names
        // the PDF while failure holds the reason.
        writing.files.append(request.pdfPath);
        if (!request.csvFolder.isEmpty())
            writing.files.append(writeReportCsv(report, request.csvFolder));
    } catch (const Error &e) {
        writing.failure = e.message();
    }
    return writing;
}

// ---- from game to game ------------------------------------------------------------

GameFinishing Evening::finishGame()
{
    GameFinishing finishing;
    // When the write fails, progress keeps its default value, so callers must look at outcome
    // first.
    finishing.outcome = m_draw->setCurrentGameDone(true);
    if (finishing.outcome)
        finishing.progress = m_draw->progress(true);
    return finishing;
}

Outcome Evening::resumeGame()
{
    return m_draw->setCurrentGameDone(false);
}

DrawSession::NextGame Evening::beginNextGame()
{
    return m_draw->nextGame();
}

void Evening::continueInFreeDraw()
{
    m_draw->enterFreeDraw();
}

NextGameStep Evening::nextGame()
{
    NextGameStep step;
    const GameFinishing finishing = finishGame();
    step.outcome = finishing.outcome;
    if (!step.outcome)
        return step;
    // Every game done: the summary's "Continuer en tirage libre".
    bool noGameLeft = finishing.progress.summary;
    // After the last game the summary flag is already set, so beginNextGame() is skipped and the
    // draw goes straight to free-draw mode.
    if (!noGameLeft) {
        const DrawSession::NextGame next = beginNextGame();
        step.outcome = next.outcome;
        // The game finished above is not put back in play here; resumeGame() remains a separate
        // call.
        if (!step.outcome)
            return step;
        // The second way to learn that nothing is left: the session itself finds no game to begin.
        // The outcome stays a success.
        noGameLeft = next.step == DrawSession::NextStep::NoGameLeft;
    }
    if (noGameLeft) {
        continueInFreeDraw();
        step.freeDraw = true;
    }
    return step;
}

// ---- logos ----------------------------------------------------------------------------

void Evening::dropLogo(const QString &path)
{
    // Callers must take the path out of the settings before calling, or it would be found here and
    // the copy kept. With partner logos a, b, a, removing index 0 leaves b, a, so the file a
    // stays.
    if (path == m_settings->picturePath() || m_settings->partnerLogos().contains(path))
        return; // still shown elsewhere
    m_logos->remove(path);
}

bool Evening::setAssociationLogo(const QString &source)
{
    const std::optional<QString> copy = m_logos->copyIn(source);
    if (!copy)
        return false;
    // The copy of a former logo stays in the library.
    m_settings->setPicturePath(*copy);
    return true;
}

bool Evening::removeAssociationLogo()
{
    // Kept before the setting is cleared, since the path is still needed to delete the copy.
    const QString old = m_settings->picturePath();
    if (old.isEmpty())
        return false;
    m_settings->setPicturePath(QString());
    dropLogo(old);
    return true;
}

bool Evening::addPartnerLogo(const QString &source)
{
    const std::optional<QString> copy = m_logos->copyIn(source);
    if (!copy)
        return false;
    m_settings->setPartnerLogos(m_settings->partnerLogos() << *copy);
    return true;
}

bool Evening::removePartnerLogo(int index)
{
    QStringList logos = m_settings->partnerLogos();
    // With three logos, 0 to 2 are accepted; -1 and 3 return false and change nothing.
    if (index < 0 || index >= logos.size())
        return false;
    const QString removed = logos.takeAt(index);
    m_settings->setPartnerLogos(logos);
    dropLogo(removed);
    return true;
}

bool Evening::removePartnerLogos()
{
    const QStringList logos = m_settings->partnerLogos();
    if (logos.isEmpty())
        return false;
    // With the list emptied first, only the association's logo can still hold back a deletion in
    // the loop.
    m_settings->setPartnerLogos({});
    for (const QString &path : logos)
        dropLogo(path);
    return true;
}

// ---- resets ---------------------------------------------------------------------------------

bool Evening::resetData()
{
    try {
        m_store->deleteFiles(QString::fromLatin1(GamesBoxName));
        m_store->deleteFiles(QString::fromLatin1(CardsBoxName));
        // The journal last: an entry left without its cards is skipped at opening.
        m_store->deleteFiles(QString::fromLatin1(SalesBoxName));
        return true;
    } catch (const std::exception &e) {
        // The first failure ends the reset without undoing what went before: if the cards box
        // fails, the games are already gone and the sales journal is untouched.
        qCWarning(lcShell) << "Data reset stopped:" << e.what();
        return false;
    }
}

} // namespace ferovine
