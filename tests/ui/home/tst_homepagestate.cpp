/*
 * Checks the state behind the home page without loading any QML: it calls the methods the page
 * would call, then looks at the texts, signals, preferences and written files. Each test, and each
 * row of a data-driven one, gets a fresh temporary folder from init(), which cleanup() removes.
 * startPage() builds a page on a fixed clock and returns once its figures are loaded, and
 * returnFrom() repeats the load as if another page had just been left. Where a second page is
 * built on the same store, the boxes are closed first.
 */
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "ui/home/homepagestate.h"
#include "ui/app/lotoappstate.h"
#include "shell/preferences.h"
#include "evening/evening.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/eveningfixture.h"
#include "testsupport/pdftools.h"
#include "testsupport/testenv.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <zlib.h>

using namespace ferovine;

namespace {

// A fixed clock makes the name of the report folder and the banners' day predictable.
const QDateTime Noon(QDate(2024, 3, 1), QTime(12, 0));

// Records the addresses that the page asks the system to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by name through the meta-object, so it has to stay a slot taking one QUrl.
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// The fixture's members are rebuilt for each test, so no record or preference passes from one to
// another.
class TestHomePage : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir so that it is destroyed first, while its folder still exists.
    std::unique_ptr<Evening> m_evening;
    // Borrowed from m_evening, like m_store: valid only between init() and cleanup().
    Preferences *m_prefs = nullptr;
    BoxStore *m_store = nullptr;

    // A started page on the test's stores, its figures loaded.
    std::unique_ptr<HomePageState> startPage(QDateTime now = Noon, bool firstStart = false)
    {
        // The clock is a function that returns the same moment at each call, so no time passes for
        // the page.
        auto page = std::make_unique<HomePageState>(*m_evening, [now] { return now; });
        // Set before start(), so that the page knows it when it starts.
        page->setFirstStart(firstStart);
        // The spy is made before start(); a signal sent earlier than the spy would be missed and
        // the wait would run out.
        QSignalSpy loaded(page.get(), &HomePageState::statsLoadFinished);
        page->start();
        // Waits for the end of the load, not for its success. qFatal stops the run, as QVERIFY
        // cannot leave a function that returns a value.
        if (!loaded.wait(30000))
            qFatal("The statistics were never loaded");
        return page;
    }

    // Reloads the figures as after a return from `route`; returns whether it succeeded.
    static bool returnFrom(HomePageState &page, const QString &route)
    {
        // A new spy for each return, so its first entry is the load asked for here.
        QSignalSpy loaded(&page, &HomePageState::statsLoadFinished);
        page.returnedFrom(route);
        if (!loaded.wait(30000))
            qFatal("The statistics were never loaded");
        // The signal's first argument tells whether the boxes could be read.
        return loaded.constFirst().constFirst().toBool();
    }

    // Hands out the box the page reads from, so a record put here is seen at the next load.
    std::shared_ptr<Box> box(const char *name) { return m_store->open(QString::fromLatin1(name)); }

    // `price` is left empty for an unsold card. The record is stored under the card's own id, not
    // under the constant 1 passed first; three calls count as three cards.
    void addCard(const QString &state, std::optional<double> price)
    {
        auto card = std::make_shared<LottoCard>(1, QString(), QString(), state, QString(),
                                                std::nullopt, false, std::nullopt, std::nullopt,
                                                price);
        box(CardsBoxName)->put(card->id, card);
    }

    // The price is the one counted among the expenses; the status only affects the validated
    // share.
    void addPrize(double purchasePrice, PrizeStatus status)
    {
        auto prize = std::make_shared<Prize>(QStringLiteral("Jambon"), QString(), purchasePrice,
                                             status, 1);
        box(PrizesBoxName)->put(prize->id, prize);
    }

    // A draft without cards is enough, since the tests only count the games.
    void addGame()
    {
        auto game = std::make_shared<Game>(1, QStringLiteral("Partie"), GameType::Quine, QString(),
                                           false, false, GameState::Draft, QList<qint64>{},
                                           QString());
        box(GamesBoxName)->put(game->id, game);
    }

private slots:
    // Runs before each test. The preferences file lies in the same temporary folder as the boxes,
    // so the user's own data are not touched.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_evening = std::make_unique<Evening>(m_dir->path(), m_dir->filePath("prefs.json"));
        m_prefs = &m_evening->preferences();
        m_store = &m_evening->store();
    }

    // The order matters: the borrowed pointers first, then the evening that owns their targets,
    // and last the folder, which QTemporaryDir deletes along with its contents.
    void cleanup()
    {
        m_store = nullptr;
        m_prefs = nullptr;
        m_evening.reset();
        m_dir.reset();
    }

    // With no card and no prize there is nothing to take a share of, so the share texts are empty
    // instead of "0%", while the amounts still show zero.
    void emptyStoreShowsZeros()
    {
        const auto page = startPage();
        QCOMPARE(page->statistics(), Statistics{});
        QCOMPARE(page->soldShareText(), QString());
        QCOMPARE(page->validatedShareText(), QString());
        QCOMPARE(page->expensesText(), QStringLiteral("0,00\u00a0€"));
        QCOMPARE(page->receiptsText(), QStringLiteral("0,00\u00a0€"));
        QCOMPARE(page->profitText(), QStringLiteral("0,00\u00a0€"));
        QVERIFY(!page->profitNegative());
        // The page keeps the three boxes open.
        for (const char *name : {GamesBoxName, CardsBoxName, PrizesBoxName})
            QVERIFY(m_store->isOpen(QString::fromLatin1(name)));
    }

    // The figures follow the records each time the dashboard comes back.
    void figuresFollowTheRecords()
    {
        const auto page = startPage();
        // Made after the first load, so that only the later ones are counted.
        QSignalSpy changed(page.get(), &HomePageState::statsChanged);

        addCard(CardState::Sold, 2.0);
        addCard(CardState::Sold, 2.0);
        addCard(CardState::New, std::nullopt);
        addGame();
        // Two of three cards sold give 67%, and 2.00 + 2.00 gives 4.00. With no prize yet, the
        // profit equals the receipts.
        QVERIFY(returnFrom(*page, QStringLiteral("/cardgenerator")));
        // The whole set of figures is announced once, not once per figure.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page->games(), 1);
        QCOMPARE(page->cards(), 3);
        QCOMPARE(page->soldShareText(), QStringLiteral("67% vendus"));
        QCOMPARE(page->receiptsText(), QStringLiteral("4,00\u00a0€"));
        QCOMPARE(page->profitText(), QStringLiteral("4,00\u00a0€"));
        QVERIFY(!page->profitNegative());

        // A draft prize costs as much as a validated one: 10.00 + 5.50 = 15.50 of expenses, and
        // 4.00 - 15.50 = -11.50 of profit.
        addPrize(10.0, PrizeStatus::validated);
        addPrize(5.5, PrizeStatus::draft);
        // A page closes every box when it is left; the dashboard opens them again.
        m_store->closeAll();
        QVERIFY(returnFrom(*page, QStringLiteral("/prizes")));
        QCOMPARE(page->prizes(), 2);
        QCOMPARE(page->validatedShareText(), QStringLiteral("50% validés"));
        QCOMPARE(page->expensesText(), QStringLiteral("15,50\u00a0€"));
        QCOMPARE(page->profitText(), QStringLiteral("-11,50\u00a0€"));
        QVERIFY(page->profitNegative());
    }

    // In doubles 0.1 + 0.2 is slightly more than 0.3, so the profit is about -5.6e-17. The text
    // must show no minus sign, and the colour must follow the rounded amount and not the raw one.
    void profitRoundingToMinusZeroIsGreen()
    {
        addCard(CardState::Sold, 0.3);
        addPrize(0.1, PrizeStatus::pending);
        addPrize(0.2, PrizeStatus::pending);
        const auto page = startPage();
        // Makes sure that the figures really give a negative raw value; without it the two checks
        // below would prove nothing.
        QVERIFY(page->statistics().profit() < 0.0);
        QCOMPARE(page->profitText(), QStringLiteral("0,00\u00a0€"));
        QVERIFY(!page->profitNegative());
    }

    // A box that cannot be read leaves the previous figures, without a word.
    void failedLoadKeepsPreviousFigures()
    {
        addCard(CardState::Sold, 3.0);
        const auto page = startPage();
        QCOMPARE(page->cards(), 1);

        // Replace the cards box by a frame with a sound checksum and an unknown key kind.
        m_store->closeAll();
        // The path is asked from the store, so the damaged file is the very one it will open.
        const QString path = m_store->boxFilePath(QString::fromLatin1(CardsBoxName));
        // The size is given because the bytes include zeros, at which a plain C string would end.
        QByteArray frame("\x09\x00\x00\x00\x07", 5);
        // Computed over the five bytes above, so that the frame passes the checksum and is refused
        // for its key.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(frame.constData()),
                                          uInt(frame.size())));
        // Least significant byte first: 0x11223344 would be written as 44 33 22 11.
        for (int i = 0; i < 4; ++i)
            frame.append(char((crc >> (8 * i)) & 0xff));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(frame), frame.size());
        // Closing writes the buffered bytes out before the page reads the file.
        file.close();

        QSignalSpy changed(page.get(), &HomePageState::statsChanged);
        // The failed load still ends with statsLoadFinished, carrying false; otherwise
        // returnFrom() would wait in vain.
        QVERIFY(!returnFrom(*page, QStringLiteral("/cardgenerator")));
        // No change is announced, so what is bound to the figures keeps the card and the 3.00 of
        // receipts read before.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(page->cards(), 1);
        QCOMPARE(page->receiptsText(), QStringLiteral("3,00\u00a0€"));
    }

    // The preference is read when the page starts, on a return from the settings and on coming to
    // the foreground. A return from another page reloads the figures and leaves this flag as it
    // was.
    void financialDataRefreshedFromSettingsOnly()
    {
        const auto page = startPage();
        QVERIFY(page->showFinancialData());

        // Changed behind the page's back: it is not told and goes on showing the money until it
        // reads again.
        m_prefs->setBool(PrefKey::showFinancialData, false);
        returnFrom(*page, QStringLiteral("/cardgenerator"));
        QVERIFY(page->showFinancialData());
        returnFrom(*page, QStringLiteral("/settings"));
        QVERIFY(!page->showFinancialData());

        // Back to the foreground: read again, but only while the dashboard is on top.
        m_prefs->setBool(PrefKey::showFinancialData, true);
        // Stands for another page covering the dashboard.
        page->setActive(false);
        page->onApplicationStateChanged(Qt::ApplicationActive);
        QVERIFY(!page->showFinancialData());
        page->setActive(true);
        // Coming to the foreground also reloads the figures. The flag is up to date as soon as the
        // call returns, while the figures arrive later and have to be waited for.
        QSignalSpy loaded(page.get(), &HomePageState::statsLoadFinished);
        page->onApplicationStateChanged(Qt::ApplicationActive);
        QVERIFY(page->showFinancialData());
        QVERIFY(loaded.wait(30000));
    }

    // « Bilan de la soirée »: the PDF and the three CSV files in the day's
    // report folder, on a worker; the PDF opened, then the notice with its
    // path and « Ouvrir le dossier ». The PDF shows the dashboard's figures.
    void reportWrittenAndShown()
    {
        // Fills the store before the page starts, so the dashboard and the report work from the
        // same records.
        ferovine::test::fillReportEvening(*m_store);
        m_prefs->setString(PrefKey::companyName, QStringLiteral("Comité des fêtes"));
        const auto page = startPage();
        const QString documents = m_dir->path();
        QList<QUrl> opened;
        // Replaces the desktop's opener: the addresses are kept in order, and true reports them as
        // opened.
        page->setUrlOpener([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QSignalSpy notices(page.get(), &HomePageState::notify);
        QSignalSpy finished(page.get(), &HomePageState::reportFinished);
        page->writeReport();
        // Already busy when the call returns, which is what lets the second press be ignored.
        QVERIFY(page->reportBusy());
        page->writeReport(); // a second press while it is written does nothing
        QVERIFY(finished.wait(30000));
        // Gives a second report, had one been started, time to deliver its signal before the count
        // is checked.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!page->reportBusy());

        // The date in the name comes from the page's clock, Noon, and not from the day the test
        // runs.
        const QString folder = QDir(documents).filePath(QStringLiteral("bilan_ferovine_2024-03-01"));
        const QString pdf = QDir(folder).filePath(QStringLiteral("bilan_soiree.pdf"));
        // The signal carries the success first, then the path of the PDF.
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(finished.first().at(1).toString(), pdf);
        for (const char *name : {"ventes.csv", "lots.csv", "parties.csv"})
            QVERIFY2(QFile::exists(QDir(folder).filePath(QString::fromLatin1(name))), name);
        // Only the PDF is opened by itself; the folder waits for the notice's action.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        QCOMPARE(notices.size(), 1);
        // The notice names the folder and each file written in it.
        QCOMPARE(notices.first().at(0).toString(),
                 QStringLiteral("Bilan enregistré dans le dossier %1 : bilan_soiree.pdf, ventes.csv, lots.csv, parties.csv")
                     .arg(QDir::toNativeSeparators(folder)));
        QCOMPARE(notices.first().at(3).toString(), QStringLiteral("Ouvrir le dossier"));
        // The same entry point serves a notice's action whatever it is; for this notice it opens
        // the folder.
        page->undoShownDeletion();
        QCOMPARE(opened.last(), QUrl::fromLocalFile(folder));

        // The last argument, "-", makes pdftotext write to its standard output.
        QString text = ferovine::test::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // No-break spaces become plain ones, then runs of spaces and line breaks shrink to one, so
        // the phrases below match however the text was laid out.
        text.replace(QChar(0x00A0), QLatin1Char(' '));
        text = text.simplified();
        QVERIFY2(text.contains(QStringLiteral("Comité des fêtes")), qPrintable(text));
        // The same amount seen from both sides: 1244.5 on the page, "1 244,50 €" in the PDF.
        QCOMPARE(page->statistics().receipts, 1244.5);
        QVERIFY(text.contains(QStringLiteral("Recettes : 1 244,50 €")));
        QVERIFY(text.contains(QStringLiteral("Cartons vendus : %1").arg(page->soldCards())));
    }

    // A report that cannot be written says why in French, with the warning icon.
    void reportFailureIsShown()
    {
        const auto page = startPage();
        // A file where the day's report folder would be made.
        QFile file(m_dir->filePath(QStringLiteral("bilan_ferovine_2024-03-01")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        page->setUrlOpener([](const QUrl &) { return true; });
        QSignalSpy notices(page.get(), &HomePageState::notify);
        QSignalSpy finished(page.get(), &HomePageState::reportFinished);
        page->writeReport();
        QVERIFY(finished.wait(30000));
        // A failure ends with the same signal as a success, so waiting for it works in both cases.
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().at(0).toString().startsWith(QStringLiteral("Impossible de créer le dossier")),
                 qPrintable(notices.first().at(0).toString()));
        // In the notice signal the text comes first, the icon third and the action's label fourth.
        QCOMPARE(notices.first().at(2).toString(), QStringLiteral("warning"));
        // The busy state has to end after a failure too, or the report could not be asked for
        // again.
        QVERIFY(!page->reportBusy());
    }

    // The banners' rules are the settings' (tests/core/evening); the page follows them.
    void bannersFollowTheSettings()
    {
        // Closed at 8:30 on the day of Noon: the banner is still hidden that day and is back the
        // next one.
        m_prefs->setString(PrefKey::lastDonationBannerClosed, QStringLiteral("2024-03-01T08:30:00.250"));
        m_prefs->setBool(PrefKey::showDonationBanner, false);
        // The stored version is the running one, so there is no update to announce.
        m_prefs->setString(PrefKey::lastUpdateVersion, AppVersion);
        m_prefs->setBool(PrefKey::showFinancialData, false);
        {
            // The inner scope destroys this page before the one for the next day is made.
            const auto page = startPage(Noon);
            QVERIFY(!page->showDonationBanner());
            QVERIFY(!page->showUpdateBanner());
            QVERIFY(!page->showFinancialData());
        }
        m_store->closeAll();
        const auto nextDay = startPage(Noon.addDays(1));
        QVERIFY(nextDay->showDonationBanner());
        // Once the banner is due again, the date of its closing is dropped from the preferences.
        QVERIFY(!m_prefs->contains(PrefKey::lastDonationBannerClosed));
    }

    void closingTheBanners()
    {
        // The odd 125 ms show that the time is stored to the millisecond.
        const QDateTime closing(QDate(2024, 3, 1), QTime(21, 15, 30, 125));
        {
            // With no preferences stored, both banners are shown.
            const auto page = startPage(closing);
            QVERIFY(page->showDonationBanner());
            QVERIFY(page->showUpdateBanner());
            page->_closeDonationBanner();
            page->_closeUpdateBanner();
            QVERIFY(!page->showDonationBanner());
            QVERIFY(!page->showUpdateBanner());
        }
        QCOMPARE(m_prefs->getBool(PrefKey::showDonationBanner), std::optional<bool>(false));
        // The moment is kept as ISO text in local time, without a zone.
        QCOMPARE(m_prefs->getString(PrefKey::lastDonationBannerClosed),
                 std::optional<QString>("2024-03-01T21:15:30.125"));
        QCOMPARE(m_prefs->getString(PrefKey::lastUpdateVersion), std::optional<QString>(AppVersion));

        m_store->closeAll();
        // One hour later is 22:15:30, still 1 March, so the donation banner stays closed.
        const auto sameDay = startPage(closing.addSecs(3600));
        QVERIFY(!sameDay->showDonationBanner());
        QVERIFY(!sameDay->showUpdateBanner());
    }

    // An absent value and a stored true both count as a first start; only a stored false does not.
    void welcomeDialog_data()
    {
        QTest::addColumn<QVariant>("storedFirstLaunch"); // bool, or invalid for absent
        QTest::addColumn<bool>("due");
        QTest::newRow("first start") << QVariant() << true;
        QTest::newRow("stored true") << QVariant(true) << true;
        QTest::newRow("later start") << QVariant(false) << false;
    }
    void welcomeDialog()
    {
        QFETCH(QVariant, storedFirstLaunch);
        QFETCH(bool, due);
        // An invalid variant leaves the key absent, which is a case of its own and not the same as
        // false.
        if (storedFirstLaunch.isValid())
            m_prefs->setBool(PrefKey::firstLaunch, storedFirstLaunch.toBool());
        // Creating the root state reads the preference and at once stores false. From then on only
        // firstStart() remembers the answer, so the page is given it instead of finding it in the
        // preferences.
        LotoAppState root(m_evening->settings());
        QCOMPARE(m_prefs->getBool(PrefKey::firstLaunch), std::optional<bool>(false));

        const auto page = startPage(Noon, root.firstStart());
        QCOMPARE(page->welcomeDue(), due);
        QSignalSpy requested(page.get(), &HomePageState::firstLaunchDialogRequested);
        // Asks for the dialog in each row, even where it is not due: whether to call this is
        // decided by the caller, from welcomeDue().
        page->showFirstLaunchDialog();
        QCOMPARE(requested.count(), 1);

        // The next start of the same installation shows no dialog.
        LotoAppState nextRoot(m_evening->settings());
        QVERIFY(!nextRoot.firstStart());
        m_store->closeAll();
        QVERIFY(!startPage(Noon, nextRoot.firstStart())->welcomeDue());
    }

    // Here the stored true alone makes the dialog due, though the page is told that it is not a
    // first start. Going to the settings leaves it due; only closing it stores false.
    void welcomeDialogAnswers()
    {
        m_prefs->setBool(PrefKey::firstLaunch, true);
        const auto page = startPage(Noon, false);
        QVERIFY(page->welcomeDue());

        QSignalSpy routes(page.get(), &HomePageState::openRoute);
        page->_openSettingsFromFirstLaunch();
        QCOMPARE(routes.count(), 1);
        QCOMPARE(routes.constFirst().constFirst().toString(), QStringLiteral("/settings"));
        QCOMPARE(m_prefs->getBool(PrefKey::firstLaunch), std::optional<bool>(true));

        page->_closeFirstLaunchDialog();
        QCOMPARE(m_prefs->getBool(PrefKey::firstLaunch), std::optional<bool>(false));
        QVERIFY(!page->welcomeDue());
    }

    // The row names are the labels expected on the rail, accents included, and the test compares
    // them with the page's own list.
    void railDestinations_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("route"); // "" for the tutorials dialog
        QTest::newRow("Réglages") << 0 << "/settings";
        QTest::newRow("Gestion des cartons") << 1 << "/cardgenerator";
        QTest::newRow("Gestion des lots") << 2 << "/prizes";
        QTest::newRow("Éditeur de parties") << 3 << "/editor";
        QTest::newRow("Tirages") << 4 << "/loto";
        QTest::newRow("Tutoriels") << 5 << "";
    }
    void railDestinations()
    {
        QFETCH(int, index);
        QFETCH(QString, route);
        const auto page = startPage();
        // The row name is UTF-8 bytes and has to be decoded as such, or "Réglages" would not
        // match.
        QCOMPARE(HomePageState::destinations().at(index).toMap().value("label").toString(),
                 QString::fromUtf8(QTest::currentDataTag()));
        QSignalSpy routes(page.get(), &HomePageState::openRoute);
        QSignalSpy tutorials(page.get(), &HomePageState::tutorialsRequested);
        page->_onDestinationSelected(index);
        // The tutorials entry asks for a dialog and must not send a route as well; the others do
        // the reverse.
        if (route.isEmpty()) {
            QCOMPARE(tutorials.count(), 1);
            QCOMPARE(routes.count(), 0);
        } else {
            QCOMPARE(tutorials.count(), 0);
            QCOMPARE(routes.count(), 1);
            QCOMPARE(routes.constFirst().constFirst().toString(), route);
        }
        // The rail goes back to, or stays on, its first entry whichever one was chosen.
        QCOMPARE(page->selectedDestination(), 0);
    }

    // The methods are given by name and called through the meta-object, so renaming one breaks its
    // row at run time and not at compile time.
    void links_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("privacy") << QByteArray("_goToPrivacy") << "/index.php/app-privacy-policy" << "";
        QTest::newRow("licence") << QByteArray("_goToLicence") << "/index.php/licence" << "";
        QTest::newRow("settings video") << QByteArray("_visitSettingsVideo") << "/index.php/tutos-video/" << "settings";
        QTest::newRow("cards video") << QByteArray("_visitCardsVideo") << "/index.php/tutos-video/" << "cards";
        QTest::newRow("games video") << QByteArray("_visitGamesVideo") << "/index.php/tutos-video/" << "games";
        QTest::newRow("draws video") << QByteArray("_visitDrawsVideo") << "/index.php/tutos-video/" << "draws";
        QTest::newRow("paypal") << QByteArray("_donatePaypal") << "/donate/" << "";
    }
    void links()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, fragment);
        UrlCatcher catcher;
        // Catches https addresses only, and keeps the test from starting a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        const auto page = startPage();
        // invokeMethod() returns false when no method of that name can be invoked. Within one
        // thread the call is direct, so the address is caught by the time it returns.
        QVERIFY(QMetaObject::invokeMethod(page.get(), method.constData()));
        // Removed before the comparisons: a failing one leaves the function at once, and the
        // catcher is destroyed with it.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

        QCOMPARE(catcher.urls.size(), 1);
        const QUrl url = catcher.urls.constFirst();
        QCOMPARE(url.path(), path);
        QCOMPARE(url.fragment(), fragment);
        // The donation address is on another host than the website, so its query is checked
        // instead: a recipient that is not empty, no recurring payment, and euros.
        if (method == "_donatePaypal") {
            const QUrlQuery query(url);
            QVERIFY(!query.queryItemValue("business").isEmpty());
            QCOMPARE(query.queryItemValue("no_recurring"), QStringLiteral("1"));
            QCOMPARE(query.queryItemValue("currency_code"), QStringLiteral("EUR"));
        } else {
            // Compared with the page's own websiteUrl(), so a change of host needs no change here.
            QCOMPARE(url.host(), HomePageState::websiteUrl().host());
        }
    }
};

// The moc output is included after it because both Q_OBJECT classes are declared in this source.
FEROVINE_TEST_GUI_MAIN(TestHomePage)
#include "tst_homepagestate.moc"
