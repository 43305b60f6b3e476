/*
 * Feeds the dashboard with the evening's figures, its preferences and its report. Figures and
 * report are computed on workers; a QFutureWatcher brings each result back to this object, which
 * updates its fields and emits the signals the view is bound to. Preferences are read directly
 * from the evening's settings, and signals go out only for values that changed. The evening must
 * be known, from a constructor or classBegin(), before start(). Coming back from another page or
 * to the application reloads the figures, and the destructor waits for the workers before it
 * closes the boxes.
 */
#include "ui/home/homepagestate.h"

#include "sales/tariff.h"

#include <cmath>

#include "homepage_links.h"
#include "cards/cardtexts.h"
#include "evening/evening.h"
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "shell/pricetext.h"
#include "store/boxstore.h"
#include "ui/app/lotoapp.h"
#include "ui/app/lotoappstate.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

namespace ferovine {

namespace {

Q_LOGGING_CATEGORY(lcHome, "ferovine.home")

// Long enough to read a path and reach « Ouvrir le dossier », as for the cards PDF.
constexpr int ReportNoticeDuration = 8000;

// The keys are those the rail reads; _onDestinationSelected() also looks up "route" here.
QVariantMap destination(const QString &label, const QString &icon, const QString &selectedIcon,
                        const QString &route)
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("selectedIcon"), selectedIcon},
            {QStringLiteral("route"), route}};
}

QDateTime systemClock()
{
    return QDateTime::currentDateTime();
}

} // namespace

// The null evening selects the private constructor taking a pointer; classBegin() fills it in
// later.
HomePageState::HomePageState(QObject *parent)
    : HomePageState(nullptr, {}, parent)
{
}

HomePageState::HomePageState(Evening &evening, Clock clock, QObject *parent)
    : HomePageState(&evening, std::move(clock), parent)
{
}

HomePageState::HomePageState(Evening *evening, Clock clock, QObject *parent)
    : NoticeSource(parent),
      m_evening(evening),
      m_clock(clock ? std::move(clock) : Clock(systemClock)),
      m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); }),
      m_themeColor(Settings::DefaultThemeColor)
{
}

// QML calls this before componentComplete(), so the evening is there when start() runs. An object
// made in C++ with its own evening does not pass here by itself and then does not follow the
// application's state.
void HomePageState::classBegin()
{
    if (!m_evening)
        m_evening = &eveningOf(this);
    // The figures are refreshed when the application comes back.
    if (LotoApp *app = LotoApp::of(this))
        connect(app, &LotoApp::applicationStateChanged, this, &HomePageState::onApplicationStateChanged);
}

HomePageState::~HomePageState()
{
    // The workers use the evening and its boxes, so they must end before the boxes are closed. The
    // synchronizers would also wait when destroyed, but that comes after this body.
    m_pendingLoads.waitForFinished();
    m_pendingReports.waitForFinished();
    if (!m_evening)
        return;
    // The dashboard goes away with the application: close the boxes it opened.
    BoxStore &store = m_evening->store();
    for (const char *name : {GamesBoxName, CardsBoxName, PrizesBoxName}) {
        // Each box has its own try, so that one failing to close does not leave the following ones
        // open, and no such exception leaves the destructor, which would end the program.
        try {
            if (store.isOpen(QString::fromLatin1(name)))
                store.openedBox(QString::fromLatin1(name))->close();
        } catch (const std::exception &e) {
            qCDebug(lcHome) << "Closing" << name << "failed:" << e.what();
        }
    }
}

void HomePageState::start()
{
    if (m_started)
        return;
    m_started = true;
    // The figures are computed on a worker while the preferences are read.
    _loadStats();
    getConfig();
    // Must come before readBanners(), which reads whether the donation banner shows: a closing
    // that has expired is dealt with first.
    applyDonationBannerDay();
    readBanners();
}

// ---- figures --------------------------------------------------------------

void HomePageState::_loadStats()
{
    // Numbers this computation. If a second call makes the counter 2 while the first is running,
    // the first result arrives with 1 and is dropped, whichever ends first.
    const int generation = ++m_loadGeneration;
    // At start the figures may already be on their way (read while the window loaded).
    QFuture<std::optional<Statistics>> future = m_evening->takeStatisticsReadAhead();
    // A default-constructed QFuture is not valid: that means no figures were read ahead, and a new
    // reading is started.
    if (!future.isValid())
        future = m_evening->readStatistics();
    m_pendingLoads.addFuture(future);
    auto *watcher = new QFutureWatcher<std::optional<Statistics>>(this);
    // Connected before setFuture(), so that a future already finished, as one read ahead may be,
    // still has its signal received.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        const std::optional<Statistics> result = watcher->result();
        // A newer computation supersedes this one.
        if (result && generation == m_loadGeneration) {
            m_stats = *result;
            emit statsChanged();
        }
        // Also sent for a superseded result: success here means that the computation gave figures,
        // not that they were taken.
        emit statsLoadFinished(result.has_value());
    });
    watcher->setFuture(future);
}

// Builds the lines anew at each call: one per tariff, one for the payments together, one for the
// cards sold and, if it can be worked out, one for the cash expected.
QStringList HomePageState::tillLines() const
{
    // A copy, because the float is added to it below while m_stats must stay as computed.
    Till till = m_stats.till;
    if (till.byTariff.isEmpty())
        return {};
    if (m_evening)
        if (const std::optional<double> amount = m_evening->settings().cashFloat())
            till.floatCents = qint64(std::llround(*amount * 100.0));
    QStringList lines;
    for (const TillLine &l : till.byTariff)
        lines.append(QStringLiteral("%1 : %2 vente(s), %3 carton(s), %4")
                         .arg(l.name).arg(l.sales).arg(l.cards).arg(frenchMoneyText(euros(l.cents))));
    QStringList payments;
    for (const TillLine &l : till.byPayment)
        payments.append(QStringLiteral("%1 %2").arg(l.name, frenchMoneyText(euros(l.cents))));
    lines.append(payments.join(QStringLiteral(" · ")));
    lines.append(QStringLiteral("Cartons vendus à l'entrée : %1, dont %2 planche(s) entière(s)")
                     .arg(till.cardsSold).arg(till.planchesSold));
    // The text also reads floatCents, so this relies on cashExpectedCents() giving a value only
    // when the float is set.
    if (const std::optional<qint64> cash = till.cashExpectedCents())
        lines.append(QStringLiteral("Espèces attendues dans la caisse : %1 (fond de caisse %2)")
                         .arg(frenchMoneyText(euros(*cash)), frenchMoneyText(euros(*till.floatCents))));
    return lines;
}

// ---- the evening's report ------------------------------------------------------

QString HomePageState::reportFolder(const QDate &date) const
{
    return Evening::reportFolder(m_evening->dataFolder(), date);
}

// Starts one report at a time; calls made while one is being written are ignored, without a
// reportFinished of their own.
void HomePageState::writeReport()
{
    if (m_reportBusy)
        return;
    // The request is prepared here, on the calling thread, and fixes the date and the PDF path
    // before the worker starts.
    const ReportRequest request = m_evening->reportRequest(m_clock().date());
    m_reportBusy = true;
    emit reportBusyChanged();

    // The worker gets the evening and a copy of the request but not this object, whose fields stay
    // with its own thread.
    Evening *evening = m_evening;
    QFuture<ReportWriting> future =
        QtConcurrent::run([evening, request] { return evening->writeReport(request); });
    m_pendingReports.addFuture(future);
    auto *watcher = new QFutureWatcher<ReportWriting>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, pdfPath = request.pdfPath] {
        watcher->deleteLater();
        reportWritten(pdfPath, watcher->result());
    });
    watcher->setFuture(future);
}

// Ends a report on the page's thread. The busy flag is cleared first, so the button comes back
// after a failure as after a success.
void HomePageState::reportWritten(const QString &pdfPath, const ReportWriting &writing)
{
    m_reportBusy = false;
    emit reportBusyChanged();
    if (!writing.ok()) {
        showFailure(writing.failure);
        emit reportFinished(false, pdfPath);
        return;
    }
    QStringList lines{reportSavedText(QFileInfo(pdfPath).absolutePath(), writing.files)};
    // The files are written at this point, so a PDF that does not open only adds a line and a
    // warning icon to the notice; reportFinished still says true.
    const bool opened = m_openUrl(QUrl::fromLocalFile(pdfPath));
    if (!opened) {
        qCWarning(lcHome) << "No application opened" << pdfPath;
        lines.append(CardTexts::PdfNotOpened);
    }
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(pdfPath).absolutePath());
    // The action runs later, when the user presses the button, so it holds its own copy of the
    // folder's URL.
    showActionNotice(lines.join(QLatin1Char('\n')), ReportNoticeDuration,
                     opened ? QStringLiteral("picture_as_pdf") : QStringLiteral("warning"), CardTexts::OpenFolder,
                     [this, folder] {
                         if (!m_openUrl(folder)) {
                             qCWarning(lcHome) << "No application opened" << folder;
                             showFailure(CardTexts::FolderNotOpened);
                         }
                     });
    emit reportFinished(true, pdfPath);
}

QString HomePageState::soldShareText() const
{
    return shareText(m_stats.soldCards, m_stats.cards, SoldShareSuffix);
}

QString HomePageState::validatedShareText() const
{
    return shareText(m_stats.validatedPrizes, m_stats.prizes, ValidatedShareSuffix);
}

QString HomePageState::expensesText() const
{
    return frenchMoneyText(m_stats.expenses);
}

QString HomePageState::receiptsText() const
{
    return frenchMoneyText(m_stats.receipts);
}

QString HomePageState::profitText() const
{
    return frenchMoneyText(m_stats.profit());
}

bool HomePageState::profitNegative() const
{
    // The colour follows the text shown: -0.004 shows 0,00 € and is not negative.
    return belowZeroToTheCent(m_stats.profit());
}

// ---- preferences ----------------------------------------------------------

void HomePageState::getConfig()
{
    const Settings &settings = m_evening->settings();
    const QColor color = settings.themeColor();
    // An absent marker is not a first launch for the dashboard.
    const bool firstLaunch = settings.firstLaunch();
    // welcomeDue() joins two flags, so it is compared before and after. With m_firstStart true, a
    // first-launch marker going from true to false leaves it true and welcomeDueChanged is not
    // sent.
    const bool wasDue = welcomeDue();
    if (color != m_themeColor || firstLaunch != m_firstLaunch) {
        m_themeColor = color;
        m_firstLaunch = firstLaunch;
        emit configChanged();
    }
    if (wasDue != welcomeDue())
        emit welcomeDueChanged();
}

void HomePageState::applyDonationBannerDay()
{
    m_evening->settings().expireDonationBannerClosing(m_clock());
}

void HomePageState::readBanners()
{
    const Settings &settings = m_evening->settings();
    const bool donation = settings.showDonationBanner();
    const bool update = settings.updateBannerDue(AppVersion);
    const bool financial = settings.showFinancialData();
    // The three flags share one signal, sent once even when several of them changed.
    if (donation == m_showDonationBanner && update == m_showUpdateBanner
        && financial == m_showFinancialData)
        return;
    m_showDonationBanner = donation;
    m_showUpdateBanner = update;
    m_showFinancialData = financial;
    emit bannersChanged();
}

// Reads only the financial flag again; the two banners keep the state they got at start or when
// closed.
void HomePageState::_refreshSettings()
{
    const bool financial = m_evening->settings().showFinancialData();
    if (financial == m_showFinancialData)
        return;
    m_showFinancialData = financial;
    emit bannersChanged();
}

void HomePageState::_closeUpdateBanner()
{
    if (m_showUpdateBanner) {
        m_showUpdateBanner = false;
        emit bannersChanged();
    }
    // Written even when the banner was already hidden, with the version, which updateBannerDue()
    // is asked about at the next start.
    m_evening->settings().closeUpdateBanner(AppVersion);
}

void HomePageState::_closeDonationBanner()
{
    if (m_showDonationBanner) {
        m_showDonationBanner = false;
        emit bannersChanged();
    }
    // The closing time comes from the same clock as the expiry check in applyDonationBannerDay(),
    // so a clock given by a test drives both.
    m_evening->settings().closeDonationBanner(m_clock());
}

// ---- flags set by the view ------------------------------------------------

void HomePageState::setFirstStart(bool firstStart)
{
    if (firstStart == m_firstStart)
        return;
    // Must be taken before m_firstStart changes, or the comparison below would find no difference.
    const bool wasDue = welcomeDue();
    m_firstStart = firstStart;
    emit firstStartChanged();
    if (wasDue != welcomeDue())
        emit welcomeDueChanged();
}

// Only records the flag. The figures are read again by returnedFrom() or when the application
// becomes active.
void HomePageState::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

void HomePageState::setMoneyHovered(bool hovered)
{
    if (hovered == m_moneyHovered)
        return;
    m_moneyHovered = hovered;
    emit moneyHoveredChanged();
}

void HomePageState::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Another page in front owns the boxes; the dashboard catches up when
    // that page is closed.
    if (state != Qt::ApplicationActive || !m_active)
        return;
    _loadStats();
    _refreshSettings();
}

// ---- navigation -----------------------------------------------------------

QVariantList HomePageState::destinations()
{
    return {destination(QStringLiteral("Réglages"), QStringLiteral("settings"),
                        QStringLiteral("settings"), Route::settings),
            destination(QStringLiteral("Gestion des cartons"), QStringLiteral("grid_4x4"),
                        QStringLiteral("grid_4x4"), Route::cards),
            destination(QStringLiteral("Gestion des lots"), QStringLiteral("card_giftcard"),
                        QStringLiteral("card_giftcard"), Route::prizes),
            destination(QStringLiteral("Éditeur de parties"), QStringLiteral("edit_note"),
                        QStringLiteral("edit_note"), Route::editor),
            destination(QStringLiteral("Tirages"), QStringLiteral("casino"),
                        QStringLiteral("casino"), Route::draw),
            destination(QStringLiteral("Tutoriels"), QStringLiteral("play_circle_outline"),
                        QStringLiteral("play_circle_filled"), QString())};
}

void HomePageState::_onDestinationSelected(int index)
{
    const QVariantList all = destinations();
    // With the six entries above, 4 opens the draws, 5 has no route and asks for the tutorials,
    // and 6 or -1 is ignored.
    if (index < 0 || index >= all.size())
        return;
    const QString route = all.at(index).toMap().value(QStringLiteral("route")).toString();
    if (route.isEmpty()) {
        emit tutorialsRequested();
        return;
    }
    m_openedRoute = route;
    emit openRoute(route);
}

void HomePageState::returnedFrom(const QString &route, QObject *closedPage)
{
    // Copies the route, since it may run long after this call has returned. Only the settings page
    // leads to reading the financial flag again.
    const auto refresh = [this, route] {
        _loadStats();
        if (route == Route::settings)
            _refreshSettings();
    };
    // No page to wait for: the figures can be read at once.
    if (!closedPage) {
        refresh();
        return;
    }
    // destroyed() comes before the page's children (its state, which closes
    // the boxes) are deleted: wait for the event loop.
    connect(closedPage, &QObject::destroyed, this,
            [this, refresh] { QTimer::singleShot(0, this, refresh); });
}

void HomePageState::showFirstLaunchDialog()
{
    emit firstLaunchDialogRequested();
}

void HomePageState::_closeFirstLaunchDialog()
{
    // The marker is stored even if m_firstLaunch is already false, as when only m_firstStart made
    // the dialog due.
    m_evening->settings().setFirstLaunch(false);
    if (!m_firstLaunch)
        return;
    const bool wasDue = welcomeDue();
    m_firstLaunch = false;
    emit configChanged();
    // While m_firstStart is true the welcome stays due, and this sends nothing.
    if (wasDue != welcomeDue())
        emit welcomeDueChanged();
}

// Leaves the first-launch marker as it is; _closeFirstLaunchDialog() is what clears it.
void HomePageState::_openSettingsFromFirstLaunch()
{
    m_openedRoute = Route::settings;
    emit openRoute(Route::settings);
}

// ---- links ----------------------------------------------------------------

QStringList HomePageState::updateNotes()
{
    return {QStringLiteral("• Correction d'un bug lors de la migration des cartons d'ancienne "
                           "version du logiciel"),
            QStringLiteral("• Affichage du résumé des parties sur l'écran de tirage"),
            QStringLiteral("• Maximisation de la fenêtre lors du lancement de l'application")};
}

QString HomePageState::contactEmail()
{
    // QStringLiteral needs a literal, so the macro must expand to a quoted string when the program
    // is built.
    return QStringLiteral(FEROVINE_CONTACT_EMAIL);
}

QUrl HomePageState::websiteUrl()
{
    return QUrl(QStringLiteral(FEROVINE_WEBSITE));
}

QUrl HomePageState::paypalUrl()
{
    QUrl url(QStringLiteral("https://www.paypal.com/donate/"));
    // QUrlQuery joins the pairs with the separators a query needs, in the order they are added.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("business"), QStringLiteral(FEROVINE_PAYPAL_ACCOUNT));
    query.addQueryItem(QStringLiteral("no_recurring"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("currency_code"), QStringLiteral("EUR"));
    url.setQuery(query);
    return url;
}

QUrl HomePageState::kofiUrl()
{
    return QUrl(QStringLiteral(FEROVINE_KOFI_PAGE));
}

QUrl HomePageState::licenceUrl()
{
    // The leading slash makes the path start at the root of the site: whatever path websiteUrl()
    // has is replaced, and its scheme and host are kept.
    return websiteUrl().resolved(QUrl(QStringLiteral("/index.php/licence")));
}

QUrl HomePageState::privacyUrl()
{
    return websiteUrl().resolved(QUrl(QStringLiteral("/index.php/app-privacy-policy")));
}

QUrl HomePageState::tutorialUrl(const QString &anchor)
{
    QUrl url = websiteUrl().resolved(QUrl(QStringLiteral("/index.php/tutos-video/")));
    // The anchor selects a place within the one tutorials page: "cards" gives an address ending in
    // "#cards".
    url.setFragment(anchor);
    return url;
}

// Goes straight to the desktop services, not through m_openUrl, so setUrlOpener() changes how the
// report and its folder open but not these links.
void HomePageState::openUrl(const QUrl &url)
{
    // A page that the system cannot open is not reported to the user.
    if (!QDesktopServices::openUrl(url))
        qCDebug(lcHome) << "Could not open" << url;
}

void HomePageState::_donatePaypal() { openUrl(paypalUrl()); }
void HomePageState::_donateKofi() { openUrl(kofiUrl()); }
void HomePageState::_goToLicence() { openUrl(licenceUrl()); }
void HomePageState::_goToPrivacy() { openUrl(privacyUrl()); }
void HomePageState::_goToWebsite() { openUrl(websiteUrl()); }
void HomePageState::_writeToContact()
{
    // The mailto scheme makes the system open its mail program instead of a browser.
    openUrl(QUrl(QStringLiteral("mailto:") + contactEmail()));
}
// The strings of these four methods must match the anchors on the tutorials page, or the browser
// stays at its top.
void HomePageState::_visitSettingsVideo() { openUrl(tutorialUrl(QStringLiteral("settings"))); }
void HomePageState::_visitCardsVideo() { openUrl(tutorialUrl(QStringLiteral("cards"))); }
void HomePageState::_visitGamesVideo() { openUrl(tutorialUrl(QStringLiteral("games"))); }
void HomePageState::_visitDrawsVideo() { openUrl(tutorialUrl(QStringLiteral("draws"))); }

} // namespace ferovine
