#include "cards/cardbook.h"
#include "evening/evening.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "ui/home/homepagestate.h"
#include "ui/app/lotoappstate.h"
#include "ui/app/qmlsetup.h"
#include "shell/documentsdir.h"
#include "shell/preferences.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/loadedwindow.h"
#include "testsupport/testenv.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>

// A statically linked QML plugin has to be referenced from code, or the linker may drop it and the
// "import Ferovine" in the test's QML fails.
Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

namespace {

// What happened, in order: a page closing its boxes, the figures read.
QStringList g_sequence;

// Stands for a page opened from the dashboard: it closes every box when it
// goes away, as the pages do.
class BoxCloser : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~BoxCloser() override
    {
        // The boxes are closed before the entry is appended, so "closed" in the sequence means
        // that the closing is already done.
        test::documentsEvening().store().closeAll();
        g_sequence.append(QStringLiteral("closed"));
    }
};

// Records the files and folders the page asks the system to open.
class FileCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // It must remain a slot named "open": QDesktopServices finds the handler by that name through
    // the meta-object.
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// The dashboard's view on a first start: the welcome dialog, the figures and
// their blur, the rail and the refresh on return. Fails on any QML warning.
class TestHomePageView : public QObject {
    Q_OBJECT

    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    QList<QQmlError> m_warnings;

    // Searches the visual tree too: the items a Repeater makes have no QObject parent.
    static QQuickItem *findItem(QQuickItem *from, const QString &name)
    {
        // Depth first, starting with the item itself; the first match wins, so a name used twice
        // yields the earlier one in child order.
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findItem(child, name))
                return found;
        return nullptr;
    }
    // Tries the QObject tree first, then the visual tree from the window's content item. A missing
    // name aborts the run through qFatal, which is why callers can chain on the result without a
    // null check.
    QQuickItem *item(const char *name) const
    {
        const QString wanted = QString::fromLatin1(name);
        if (auto *found = m_window->findChild<QQuickItem *>(wanted))
            return found;
        QQuickItem *found = findItem(m_window->contentItem(), wanted);
        if (!found)
            qFatal("No item named %s", name);
        return found;
    }
    // For dialogs and notices, which are popups and so not QQuickItems: item() could not find
    // them. Unlike item(), it returns null for an unknown name.
    QObject *object(const char *name) const
    {
        return m_window->findChild<QObject *>(QString::fromLatin1(name));
    }
    HomePageState *state() const { return m_window->findChild<HomePageState *>(); }
    QString valueOf(const char *card) const
    {
        return item(card)->findChild<QQuickItem *>("statValue")->property("text").toString();
    }
    QString subtitleOf(const char *card) const
    {
        return item(card)->findChild<QQuickItem *>("statSubtitle")->property("text").toString();
    }
    // Read once the window has laid the item out.
    QPoint centreOf(QQuickItem *it) const
    {
        // An item's size and position may still be pending after a change, and a click computed
        // from them would land elsewhere; waiting for the polish settles the layout first.
        QQuickTest::qWaitForPolish(m_window);
        return it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint();
    }
    QList<bool> moneyBlurred() const
    {
        // Order: expenses, receipts, profit. The comparisons in moneyBlurredUntilHovered() depend
        // on all three being read together.
        return {item("statExpenses")->property("blurred").toBool(),
                item("statReceipts")->property("blurred").toBool(),
                item("statProfit")->property("blurred").toBool()};
    }
    static void addCard(std::optional<double> price)
    {
        auto card = std::make_shared<LottoCard>(1, QString(), QString(), CardState::Sold, QString(),
                                                std::nullopt, false, std::nullopt, std::nullopt,
                                                price);
        test::documentsEvening().store().open(QString::fromLatin1(CardsBoxName))->put(card->id, card);
    }

private slots:
    void initTestCase()
    {
        // The style can't be changed once Qt Quick Controls has been loaded, so this comes before
        // the engine loads anything.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        BoxStore &store = test::documentsEvening().store();
        // The seed fixes the figures checked later: two cards sold at 2.0 give receipts of 4.00,
        // and with the unsold one 2 of 3 are sold, shown as 67%. The prizes cost 10.0 + 5.5 =
        // 15.50, one of the two is validated (50%), and the profit is 4.00 - 15.50 = -11.50.
        addCard(2.0);
        addCard(2.0);
        auto unsold = std::make_shared<LottoCard>(3, QString(), QString(), CardState::New,
                                                  QString(), std::nullopt, false);
        store.open(QString::fromLatin1(CardsBoxName))->put(unsold->id, unsold);
        auto prizes = store.open(QString::fromLatin1(PrizesBoxName));
        auto a = std::make_shared<Prize>("Vélo", "", 10.0, PrizeStatus::validated, 1);
        auto b = std::make_shared<Prize>("Jambon", "", 5.5, PrizeStatus::pending, 2);
        prizes->put(a->id, a);
        prizes->put(b->id, b);
        store.closeAll();

        m_engine = new QQmlApplicationEngine(this);
        test::testApp().prepare(*m_engine);
        // Connected before loadData() so that warnings raised while the page is being created are
        // kept too.
        connect(m_engine, &QQmlEngine::warnings, this,
                [this](const QList<QQmlError> &list) { m_warnings += list; });
        // Has to be registered before the QML below is loaded, since that text imports
        // FerovineTest.
        qmlRegisterType<BoxCloser>("FerovineTest", 1, 0, "BoxCloser");
        // Whatever the route asked for, the same otherPage is pushed, so no real page is needed.
        // StackView creates it from the Component and therefore destroys it after the pop, which
        // runs the BoxCloser destructor.
        m_engine->loadData(R"(
            import QtQuick
            import QtQuick.Controls
            import Ferovine
            import FerovineTest
            ApplicationWindow {
                width: 1280
                height: 800
                visible: true
                StackView {
                    id: navigator
                    objectName: "navigator"
                    anchors.fill: parent
                    initialItem: HomePage {}
                }
                Component {
                    id: otherPage
                    Page { BoxCloser {} }
                }
                Connections {
                    target: LotoAppState
                    function onPushRequested(route) { navigator.push(otherPage) }
                    function onPopRequested() { navigator.pop() }
                }
            })");
        // A QML error leaves no root object, so a failed load stops here rather than at a null
        // window.
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase()
    {
        // Printed first, because the check below would only say that the list is not empty.
        for (const QQmlError &w : std::as_const(m_warnings))
            qWarning() << w.toString();
        QVERIFY(m_warnings.isEmpty());
    }

    void firstStartShowsTheWelcome()
    {
        QVERIFY(test::testApp().routes().firstStart());
        QObject *dialog = object("welcomeDialog");
        // The opened property turns true only once the opening transition has ended, so the click
        // doesn't hit a moving button.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(item("welcomeClose")));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(test::documentsEvening().preferences().getBool(PrefKey::firstLaunch), std::optional<bool>(false));
        QCOMPARE(test::testApp().routes().currentRoute(), QStringLiteral("/"));
    }

    void figuresOnTheCards()
    {
        // Only the first comparison waits for the figures to arrive; the ones after it read the
        // same loaded set at once.
        QTRY_COMPARE(valueOf("statCards"), QStringLiteral("3"));
        QCOMPARE(subtitleOf("statCards"), QStringLiteral("67% vendus"));
        QCOMPARE(valueOf("statPrizes"), QStringLiteral("2"));
        QCOMPARE(subtitleOf("statPrizes"), QStringLiteral("50% validés"));
        QCOMPARE(valueOf("statGames"), QStringLiteral("0"));
        QVERIFY(!item("statGames")->findChild<QQuickItem *>("statBadge")->isVisible());
        QCOMPARE(valueOf("statExpenses"), QStringLiteral("15,50\u00a0€"));
        QCOMPARE(valueOf("statReceipts"), QStringLiteral("4,00\u00a0€"));
        QCOMPARE(valueOf("statProfit"), QStringLiteral("-11,50\u00a0€"));
        QCOMPARE(item("statProfit")->property("tint").value<QColor>(), QColor("#f44336"));
    }

    // « Bilan de la soirée »: the report is written into the documents
    // folder, the PDF opened, and the notice's « Ouvrir le dossier » opens
    // its folder.
    void reportButtonWritesAndShowsTheReport()
    {
        FileCatcher catcher;
        // While this handler is set, file URLs go to the catcher and no viewer or file manager
        // starts. It is removed at the end of the test, as the catcher is a local object.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        QQuickItem *button = item("reportButton");
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(button));
        QObject *notice = object("homeNotice");
        QTRY_VERIFY_WITH_TIMEOUT(notice->property("opened").toBool(), 30000);
        const QString folder = state()->reportFolder(QDate::currentDate());
        const QString pdf = QDir(folder).filePath(QStringLiteral("bilan_soiree.pdf"));
        QVERIFY(notice->property("text").toString().startsWith(
            QStringLiteral("Bilan enregistré dans le dossier %1 : bilan_soiree.pdf, ").arg(QDir::toNativeSeparators(folder))));
        QVERIFY(QFile::exists(pdf));
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("ventes.csv"))));
        QVERIFY(button->isEnabled());
        // Compares the whole list: the PDF was opened, once, and nothing else was, the CSV
        // included.
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(item("noticeAction")));
        QCOMPARE(catcher.urls.last(), QUrl::fromLocalFile(folder));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QTRY_VERIFY(!notice->property("visible").toBool());
    }

    // A notice of the dashboard goes when a page opens over it, instead of
    // staying over that page.
    void noticeGoesWhenAPageOpensOver()
    {
        QObject *notice = object("homeNotice");
        // Far longer than the QTRY waits below, so a notice that goes away did so because of the
        // page and not because its time ran out.
        const QVariantMap options{{QStringLiteral("duration"), 60000}};
        QMetaObject::invokeMethod(notice, "show", Q_ARG(QVariant, QStringLiteral("Bilan enregistré")),
                                  Q_ARG(QVariant, options));
        QTRY_VERIFY(notice->property("opened").toBool());
        LotoAppState &root = test::testApp().routes();
        QVERIFY(root.push(Route::settings));
        // The navigator is busy while its transition runs; waiting for the end makes sure the new
        // page is fully in place before the next step.
        QTRY_VERIFY(!item("navigator")->property("busy").toBool());
        QTRY_VERIFY(!notice->property("visible").toBool());
        QVERIFY(root.pop());
        QTRY_VERIFY(!item("navigator")->property("busy").toBool());
        QVERIFY(!notice->property("visible").toBool()); // not back with the dashboard
    }

    // The pointer over any money card shows all three; leaving hides them again.
    void moneyBlurredUntilHovered()
    {
        // Earlier tests leave the pointer wherever they last clicked, so it is first moved off the
        // money cards to start from a known state.
        QTest::mouseMove(m_window, centreOf(item("welcomeTitle")));
        QTRY_COMPARE(moneyBlurred(), QList<bool>({true, true, true}));
        QVERIFY(!item("statCards")->property("blurred").toBool());
        QTest::mouseMove(m_window, centreOf(item("statReceipts")));
        QTRY_COMPARE(moneyBlurred(), QList<bool>({false, false, false}));
        QTest::mouseMove(m_window, centreOf(item("statCards")));
        QTRY_COMPARE(moneyBlurred(), QList<bool>({true, true, true}));
    }

    // The figures are read again after the closed page has closed its boxes.
    void railOpensAPageAndTheReturnRefreshes()
    {
        LotoAppState &root = test::testApp().routes();
        QQuickItem *navigator = item("navigator");
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(item("destination1")));
        QCOMPARE(root.currentRoute(), QStringLiteral("/cardgenerator"));
        // Checked without waiting: the dashboard becomes inactive during the click itself, before
        // the transition ends.
        QVERIFY(!state()->active());
        QTRY_VERIFY(!navigator->property("busy").toBool());

        // Added while the other page is on top, so the dashboard can only show it by reading
        // again: 3 + 1 = 4 cards, and 4.00 + 3.00 = 7.00 of receipts.
        addCard(3.0);
        g_sequence.clear();
        connect(state(), &HomePageState::statsLoadFinished, this,
                [] { g_sequence.append(QStringLiteral("loaded")); });
        QVERIFY(root.pop());
        QVERIFY(state()->active());
        QTRY_COMPARE(valueOf("statCards"), QStringLiteral("4"));
        QCOMPARE(valueOf("statReceipts"), QStringLiteral("7,00\u00a0€"));
        // An exact comparison, so a reading made before the boxes were closed, or a second one,
        // would fail it.
        QCOMPARE(g_sequence, QStringList({"closed", "loaded"}));
        // The state object outlives this test; without this, later returns to the dashboard would
        // go on adding to the sequence.
        disconnect(state(), &HomePageState::statsLoadFinished, this, nullptr);
    }

    void tutorialsKeepTheRailOnSettings()
    {
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(item("destination5")));
        QObject *dialog = object("tutorialsDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        // This destination opens a dialog over the dashboard instead of pushing a route, so both
        // the route and the selected entry stay where they were.
        QCOMPARE(test::testApp().routes().currentRoute(), QStringLiteral("/"));
        QCOMPARE(state()->selectedDestination(), 0);
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    void financialDataSwitchedOffOnTheSettingsPage()
    {
        LotoAppState &root = test::testApp().routes();
        QVERIFY(root.push(Route::settings));
        QTRY_VERIFY(!item("navigator")->property("busy").toBool());
        // Changed while the dashboard is covered; the cards are checked after the return, when it
        // takes the new value into account.
        test::documentsEvening().preferences().setBool(PrefKey::showFinancialData, false);
        QVERIFY(root.pop());
        QTRY_VERIFY(!item("statExpenses")->isVisible());
        QVERIFY(!item("statReceipts")->isVisible());
        QVERIFY(!item("statProfit")->isVisible());
        QVERIFY(item("statCards")->isVisible());
        // Put back because the preferences are shared: the till test that follows needs the
        // financial data shown.
        test::documentsEvening().preferences().setBool(PrefKey::showFinancialData, true);
    }

    // The door's till shows once a card was sold at the door: by tariff, by
    // payment, and the cash expected with the float.
    void tillAfterADoorSale()
    {
        QTRY_VERIFY(!item("navigator")->property("busy").toBool());
        QVERIFY(!item("tillBanner")->isVisible());
        LotoAppState &root = test::testApp().routes();
        QVERIFY(root.push(Route::settings));
        QTRY_VERIFY(!item("navigator")->property("busy").toBool());
        Evening &evening = test::documentsEvening();
        evening.settings().setCashFloat(50.0);
        CardBook &book = evening.cards();
        QVERIFY(book.open().ok());
        // Takes the unsold card of the seed, the only one still in the New state, as addCard()
        // makes sold ones only.
        const auto unsold = std::find_if(book.cards().cbegin(), book.cards().cend(),
                                         [](const CardPtr &c) { return c->state == CardState::New; });
        QVERIFY(unsold != book.cards().cend());
        // The 300 is an amount in cents, shown below as 3,00 €. Added to the float of 50.0 set
        // above, it gives the 53,00 € expected in the till.
        QVERIFY(book.sellAtDoor({QStringLiteral("1 carton"), 0, 300, QStringLiteral("Espèces"), QString(), {*unsold}, {}})
                    .outcome.ok());
        // The sale is finished and the book closed before the pop, so the dashboard's reading on
        // return includes it.
        book.close();
        QVERIFY(root.pop());
        QTRY_VERIFY(item("tillBanner")->isVisible());
        // The lines a Repeater made: in the visual tree only.
        QStringList shown;
        // A std::function because the lambda calls itself. Items made by a Repeater are recognised
        // by their modelData property, and the depth-first walk keeps the lines in child order,
        // which the comparison relies on.
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *at) {
            if (at->property("modelData").isValid())
                shown.append(at->property("text").toString());
            for (QQuickItem *child : at->childItems())
                collect(child);
        };
        collect(item("tillBanner"));
        QCOMPARE(shown, (QStringList{QStringLiteral("1 carton : 1 vente(s), 1 carton(s), 3,00\u00a0€"),
                                     QStringLiteral("Espèces 3,00\u00a0€"),
                                     QStringLiteral("Cartons vendus à l'entrée : 1, dont 0 planche(s) entière(s)"),
                                     QStringLiteral("Espèces attendues dans la caisse : 53,00\u00a0€ (fond de caisse 50,00\u00a0€)")}));
        // Hidden with the other money when the financial data are off.
        test::documentsEvening().preferences().setBool(PrefKey::showFinancialData, false);
        // A round trip through another page makes the dashboard take the changed preference into
        // account, as in the financial data test.
        QVERIFY(root.push(Route::settings));
        QTRY_VERIFY(!item("navigator")->property("busy").toBool());
        QVERIFY(root.pop());
        QTRY_VERIFY(!item("tillBanner")->isVisible());
        test::documentsEvening().preferences().setBool(PrefKey::showFinancialData, true);
    }

    void closingTheDonationBannerShowsTheSmallButton()
    {
        // The previous test ends on a pop whose transition may still be running, and a click
        // during it could miss the banner.
        QTRY_VERIFY(!item("navigator")->property("busy").toBool());
        QVERIFY(item("donationBanner")->isVisible());
        QVERIFY(!item("smallDonateButton")->isVisible());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(item("closeDonationBanner")));
        QTRY_VERIFY(!item("donationBanner")->isVisible());
        QVERIFY(item("smallDonateButton")->isVisible());
        // The choice is also stored in the preferences, not just applied to the items on screen.
        QCOMPARE(test::documentsEvening().preferences().getBool(PrefKey::showDonationBanner),
                 std::optional<bool>(false));
    }
};

FEROVINE_TEST_GUI_MAIN(TestHomePageView)
#include "tst_homepage.moc"
