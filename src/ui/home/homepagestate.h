#pragma once

#include "evening/evening.h"
#include "stats/statistics.h"
#include "ui/components/noticesource.h"

#include <QColor>
#include <QDateTime>
#include <QFutureSynchronizer>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace ferovine {

class Evening;

// The version whose news the update banner shows: the project's own
// (project() in the top-level CMakeLists.txt).
inline const QString AppVersion = QStringLiteral(FEROVINE_VERSION);

// State of the dashboard, the page of the route "/": the figures of the
// evening, the banners, the rail's destinations and the links of the dialogs,
// and the evening's report (« Bilan de la soirée »).
// The page is created once and lives for the whole run.
class HomePageState : public ferovine::NoticeSource, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Figures (all 0 until the first computation).
    Q_PROPERTY(int games READ games NOTIFY statsChanged)
    Q_PROPERTY(int cards READ cards NOTIFY statsChanged)
    Q_PROPERTY(int soldCards READ soldCards NOTIFY statsChanged)
    Q_PROPERTY(int prizes READ prizes NOTIFY statsChanged)
    Q_PROPERTY(int validatedPrizes READ validatedPrizes NOTIFY statsChanged)
    Q_PROPERTY(double receipts READ receipts NOTIFY statsChanged)
    Q_PROPERTY(double expenses READ expenses NOTIFY statsChanged)
    // Texts of the statistic cards.
    Q_PROPERTY(QString soldShareText READ soldShareText NOTIFY statsChanged)
    Q_PROPERTY(QString validatedShareText READ validatedShareText NOTIFY statsChanged)
    Q_PROPERTY(QString expensesText READ expensesText NOTIFY statsChanged)
    Q_PROPERTY(QString receiptsText READ receiptsText NOTIFY statsChanged)
    Q_PROPERTY(QString profitText READ profitText NOTIFY statsChanged)
    Q_PROPERTY(bool profitNegative READ profitNegative NOTIFY statsChanged)
    // The door's till: receipts by tariff and by payment, the cards and
    // planches sold and, with a float, the cash expected; empty without sales at the door.
    Q_PROPERTY(QStringList tillLines READ tillLines NOTIFY statsChanged)
    // The report is being written (its button waits).
    Q_PROPERTY(bool reportBusy READ reportBusy NOTIFY reportBusyChanged)

    // Preferences read by the page.
    Q_PROPERTY(QColor themeColor READ themeColor NOTIFY configChanged)
    Q_PROPERTY(bool firstLaunch READ firstLaunch NOTIFY configChanged)
    Q_PROPERTY(bool showDonationBanner READ showDonationBanner NOTIFY bannersChanged)
    Q_PROPERTY(bool showUpdateBanner READ showUpdateBanner NOTIFY bannersChanged)
    Q_PROPERTY(bool showFinancialData READ showFinancialData NOTIFY bannersChanged)

    // Set by the view from the application root: this start wrote the
    // first-launch values.
    Q_PROPERTY(bool firstStart READ firstStart WRITE setFirstStart NOTIFY firstStartChanged)
    // Whether the welcome dialog is due once the page is drawn.
    Q_PROPERTY(bool welcomeDue READ welcomeDue NOTIFY welcomeDueChanged)
    // Set by the view: the dashboard is the page on top.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The pointer is over one of the money cards: their values are sharp.
    Q_PROPERTY(bool moneyHovered READ moneyHovered WRITE setMoneyHovered NOTIFY moneyHoveredChanged)

    Q_PROPERTY(int selectedDestination READ selectedDestination CONSTANT)
    // The rail: a list of {label, icon, selectedIcon, route} (route "" for the tutorials).
    Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QStringList updateNotes READ updateNotes CONSTANT)
    Q_PROPERTY(QString contactEmail READ contactEmail CONSTANT)

public:
    using Clock = std::function<QDateTime()>;
    using UrlOpener = std::function<bool(const QUrl &)>;

    // For QML: the evening of the engine's application; loads when the page is complete.
    explicit HomePageState(QObject *parent = nullptr);
    // For tests and tools: an explicit evening and clock; call start() to load.
    HomePageState(Evening &evening, Clock clock = {}, QObject *parent = nullptr);
    ~HomePageState() override;

    // The creation sequence: listen to the application's life cycle, start
    // _loadStats, then read the preferences (getConfig, the donation-banner
    // day rule, the banners).
    void start();

    void classBegin() override;
    void componentComplete() override { start(); }

    const Statistics &statistics() const { return m_stats; }
    int games() const { return int(m_stats.games); }
    int cards() const { return int(m_stats.cards); }
    int soldCards() const { return int(m_stats.soldCards); }
    int prizes() const { return int(m_stats.prizes); }
    int validatedPrizes() const { return int(m_stats.validatedPrizes); }
    double receipts() const { return m_stats.receipts; }
    double expenses() const { return m_stats.expenses; }
    QString soldShareText() const;
    QString validatedShareText() const;
    QString expensesText() const;
    QString receiptsText() const;
    QStringList tillLines() const;
    QString profitText() const;
    bool profitNegative() const;

    QColor themeColor() const { return m_themeColor; }
    bool firstLaunch() const { return m_firstLaunch; }
    bool showDonationBanner() const { return m_showDonationBanner; }
    bool showUpdateBanner() const { return m_showUpdateBanner; }
    bool showFinancialData() const { return m_showFinancialData; }
    bool firstStart() const { return m_firstStart; }
    void setFirstStart(bool firstStart);
    bool welcomeDue() const { return m_firstStart || m_firstLaunch; }
    bool active() const { return m_active; }
    void setActive(bool active);
    bool moneyHovered() const { return m_moneyHovered; }
    void setMoneyHovered(bool hovered);
    int selectedDestination() const { return 0; }
    static QVariantList destinations();
    static QString version() { return AppVersion; }
    static QStringList updateNotes();
    static QString contactEmail();

    // Web pages opened by the dialogs.
    static QUrl paypalUrl();
    static QUrl kofiUrl();
    static QUrl licenceUrl();
    static QUrl privacyUrl();
    static QUrl websiteUrl();
    static QUrl tutorialUrl(const QString &anchor);

    // Recomputes the figures on a worker; failures leave them as they were.
    Q_INVOKABLE void _loadStats();

    // « Bilan de la soirée »: on a worker, the evening's report workflow
    // (Evening::writeReport) into the dated folder of the data folder; then
    // opens the PDF and shows « Bilan enregistré dans le dossier <dossier> :
    // <fichiers> » with « Ouvrir le dossier », or the French reason of a failure.
    Q_INVOKABLE void writeReport();
    bool reportBusy() const { return m_reportBusy; }
    // The folder of the report of `date`: <data>/bilan_ferovine_2026-12-16.
    QString reportFolder(const QDate &date) const;
    // For tests and tools: what opens a file or a folder.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    // Reads "showFinancialData" again.
    Q_INVOKABLE void _refreshSettings();
    // Reads the theme colour and the first-launch marker.
    Q_INVOKABLE void getConfig();

    // A click on the rail: asks for a route (openRoute) or the tutorials.
    Q_INVOKABLE void _onDestinationSelected(int index);
    // The page of `route` was closed and the dashboard is on top again. When
    // the closed page still exists (it goes away after its transition), the
    // figures are read once it is destroyed, after it closed its boxes.
    Q_INVOKABLE void returnedFrom(const QString &route, QObject *closedPage = nullptr);

    Q_INVOKABLE void _closeUpdateBanner();
    Q_INVOKABLE void _closeDonationBanner();

    // Welcome dialog answers.
    Q_INVOKABLE void showFirstLaunchDialog();
    Q_INVOKABLE void _closeFirstLaunchDialog();
    Q_INVOKABLE void _openSettingsFromFirstLaunch();

    Q_INVOKABLE void _donatePaypal();
    Q_INVOKABLE void _donateKofi();
    Q_INVOKABLE void _goToLicence();
    Q_INVOKABLE void _goToPrivacy();
    Q_INVOKABLE void _goToWebsite();
    Q_INVOKABLE void _writeToContact();
    Q_INVOKABLE void _visitSettingsVideo();
    Q_INVOKABLE void _visitCardsVideo();
    Q_INVOKABLE void _visitGamesVideo();
    Q_INVOKABLE void _visitDrawsVideo();

public slots:
    void onApplicationStateChanged(Qt::ApplicationState state);

signals:
    void statsChanged();
    void reportBusyChanged();
    // After every writeReport: whether the files were written, and the PDF's path.
    void reportFinished(bool written, const QString &pdfPath);
    // After every _loadStats, whether or not it succeeded.
    void statsLoadFinished(bool succeeded);
    void configChanged();
    void bannersChanged();
    void firstStartChanged();
    void welcomeDueChanged();
    void activeChanged();
    void moneyHoveredChanged();
    // The view pushes the route on the application's navigator.
    void openRoute(const QString &route);
    void tutorialsRequested();
    // The view opens the welcome dialog.
    void firstLaunchDialogRequested();

private:
    HomePageState(Evening *evening, Clock clock, QObject *parent);
    void undoDeletion(int) override {}
    void forgetDeletion(int) override {}
    void reportWritten(const QString &pdfPath, const ReportWriting &writing);
    void applyDonationBannerDay();
    void readBanners();
    void openUrl(const QUrl &url);

    Evening *m_evening = nullptr;
    Clock m_clock;
    bool m_started = false;
    Statistics m_stats;
    int m_loadGeneration = 0;
    QFutureSynchronizer<std::optional<Statistics>> m_pendingLoads;
    QFutureSynchronizer<ReportWriting> m_pendingReports;
    bool m_reportBusy = false;
    UrlOpener m_openUrl;
    QColor m_themeColor;
    bool m_firstLaunch = true;
    bool m_showDonationBanner = true;
    bool m_showUpdateBanner = true;
    bool m_showFinancialData = true;
    bool m_firstStart = false;
    bool m_active = true;
    bool m_moneyHovered = false;
    QString m_openedRoute;
};

} // namespace ferovine
