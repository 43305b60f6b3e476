// The draw page and the hall's screen at the window sizes of an evening, in
// the light and the dark theme under a pastel theme colour, with three winners
// and with the phones' sharing off and on: every item that tells something is
// shown, lies inside its window and covers no other one; the association's
// name and the prize are never cut. Each case lists every offender at once.
#include "models/game.h"
#include "models/lottocard.h"
#include "net/localnetwork.h"
#include "shell/preferences.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/loadedwindow.h"
#include "testsupport/quickscene.h"
#include "testsupport/samplegrid.h"
#include "testsupport/testenv.h"
#include "ui/app/lotoappstate.h"
#include "ui/app/materialcolor.h"
#include "ui/app/thememanager.h"
#include "ui/draw/lotopagestate.h"
#include "ui/draw/phonesharestate.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QtQml/qqmlextensionplugin.h>

// Drives one loaded window through sixteen combinations of theme, size and phone sharing, and
// measures where its named items end up in the scene. initTestCase brings the draw page to three
// winners with the hall's window open; layout() then changes that same pair of windows row after
// row, so the state prepared once is shared by the rows. The helpers survey, notCut, winnersShown
// and qrCodeReachable append sentences to a list of offences instead of stopping at the first one.
// layout() repeats them until the list is empty or the time is up, and asserts on the list of the
// last round.
Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

namespace {

const QString LongName = QStringLiteral("Comité des fêtes de Saint-Étienne-du-Bois"); // 41 characters
// Becomes the prize of the seeded game, which notCut looks for in the hall as headerPrize.
const QString LongPrize = QStringLiteral("Un panier garni du terroir et deux places au spectacle de Noël");

// Row 1 of three sold cards: drawn, they make three winners of a quine.
const QList<QList<int>> WinningRows{{1, 12, 23, 34, 45}, {2, 13, 24, 35, 46}, {3, 14, 25, 36, 47}};

// Brings items with different parents into the one coordinate system of their window, whose origin
// is its top left corner. The rectangles can then be compared with each other and with the
// window's size.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

int freePort()
{
    // Port 0 lets the system pick an unused port. The probe closes when the function returns,
    // which leaves the number to the page's own server.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestDrawLayout : public QObject {
    Q_OBJECT

    test::LoadedWindow m_loaded;
    // Set in initTestCase from m_loaded; the lookups below search its object tree, so they make
    // sense only from then on.
    QQuickWindow *m_window = nullptr;

    // Looked up by object name at each call, so it gives null while the draw page does not exist.
    // initTestCase relies on this when it polls for the page.
    LotoPageState *state() const { return m_window->findChild<LotoPageState *>(QStringLiteral("lotoPageState")); }
    PhoneShareState *phones() const
    {
        return m_window->findChild<PhoneShareState *>(QStringLiteral("phoneShareState"));
    }
    // The hall's window is found among the children of the organiser's window; the result is null
    // until it has been created.
    QQuickWindow *hall() const
    {
        return qobject_cast<QQuickWindow *>(m_window->findChild<QObject *>(QStringLiteral("publicScreen")));
    }

    // `names`, each shown with a size, inside `window` and inside every item
    // above it that clips; then no two of them overlap. Missing or hidden
    // items are offences too.
    static void survey(QQuickWindow *window, const QStringList &names, const QString &where,
                       QStringList *offences)
    {
        const QRectF bounds(0, 0, window->width(), window->height());
        QList<std::pair<QString, QRectF>> placed;
        for (const QString &name : names) {
            QQuickItem *item = test::findVisible(window, name);
            // An item can be visible and still be squeezed to nothing by its layout, so less than
            // one pixel in either direction counts as not shown.
            if (!item || item->width() < 1 || item->height() < 1) {
                offences->append(QStringLiteral("%1: %2 is not shown").arg(where, name));
                continue;
            }
            const QRectF rect = sceneRect(item);
            // Half a pixel of tolerance absorbs fractional positions: an item starting at x = -0.4
            // passes, one at x = -0.6 is reported.
            if (!bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect)) {
                offences->append(QStringLiteral("%1: %2 (%3,%4 %5x%6) is not inside the window")
                                     .arg(where, name).arg(rect.x()).arg(rect.y()).arg(rect.width())
                                     .arg(rect.height()));
                // An item already reported stays out of `placed`, so that one misplacement does
                // not bring a string of overlaps with it.
                continue;
            }
            bool clipped = false;
            // Climbs from the parent to the root and stops at the first ancestor that cuts the
            // item. Ancestors without clip are passed over, because a child reaching beyond them
            // is still painted.
            for (const QQuickItem *up = item->parentItem(); up && !clipped; up = up->parentItem())
                clipped = up->clip() && !sceneRect(up).adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect);
            if (clipped) {
                offences->append(QStringLiteral("%1: %2 is cut by the item around it").arg(where, name));
                continue;
            }
            placed.append({name, rect});
        }
        // Starting j after i compares each pair once: three placed items give 0-1, 0-2 and 1-2. An
        // item and one lying inside it would be reported as overlapping, so `names` must not hold
        // both.
        for (qsizetype i = 0; i < placed.size(); ++i)
            for (qsizetype j = i + 1; j < placed.size(); ++j) {
                // Neighbours that merely touch have an intersection without width or height. Both
                // sides must exceed half a pixel, so a shared strip 0.4 wide and 300 high is no
                // offence.
                const QRectF common = placed[i].second.intersected(placed[j].second);
                if (common.width() > 0.5 && common.height() > 0.5)
                    offences->append(QStringLiteral("%1: %2 and %3 overlap (%4x%5)")
                                         .arg(where, placed[i].first, placed[j].first)
                                         .arg(common.width()).arg(common.height()));
            }
    }

    // A text that had to be elided or lose lines.
    static void notCut(QQuickWindow *window, const QString &name, const QString &where, QStringList *offences)
    {
        // An item without a `truncated` property reads as false and would pass, so `name` must be
        // that of the text itself and not of a frame around it.
        const QQuickItem *text = test::findVisible(window, name);
        if (!text)
            offences->append(QStringLiteral("%1: %2 is not shown").arg(where, name));
        else if (text->property("truncated").toBool())
            offences->append(QStringLiteral("%1: « %2 » is cut").arg(where, text->property("text").toString()));
    }

    // What the organiser reads or uses on the draw page. The logos give way
    // first on a short window: checked only where they are shown.
    QStringList pageItems(bool phonesOn) const
    {
        // Items expected in each row of the test; what depends on the space or on the sharing is
        // added below. The list is built anew at each round, since the logo or the QR code may
        // come or go while the layout settles.
        QStringList names{QStringLiteral("board"), QStringLiteral("headerPanel"), QStringLiteral("nearWins"),
                          QStringLiteral("thirdLastBall"), QStringLiteral("secondLastBall"),
                          QStringLiteral("lastBall"),
                          QStringLiteral("gameWinnersTitle"), QStringLiteral("gameWinners"),
                          QStringLiteral("keyboardEntry"), QStringLiteral("phoneShareSwitch"),
                          QStringLiteral("undoMenu"), QStringLiteral("randomButton"),
                          QStringLiteral("publicScreenButton"), QStringLiteral("checkerButton"),
                          QStringLiteral("nextGameButton"), QStringLiteral("pageMenu")};
        if (test::findVisible(m_window, QStringLiteral("associationLogo")))
            names << QStringLiteral("associationLogo");
        if (!phonesOn) {
            // With the sharing off there is no address, count or QR code to look for; the port is
            // expected in their place.
            names << QStringLiteral("phoneSharePort");
            return names;
        }
        names << QStringLiteral("phoneShareAddress") << QStringLiteral("phoneShareCount");
        // The QR code on the page, or a button that shows it.
        names << (test::findVisible(m_window, QStringLiteral("phoneShareQr")) ? QStringLiteral("phoneShareQr")
                                                                              : QStringLiteral("phoneShareQrButton"));
        return names;
    }

    // The winners' list shows every winner, each inside the list.
    void winnersShown(const QString &where, QStringList *offences)
    {
        QQuickItem *list = test::findVisible(m_window, QStringLiteral("gameWinners"));
        if (!list)
            return; // said by the survey
        // The same half pixel of tolerance as in the survey. A line scrolled partly out of the
        // list exceeds this box even though it still lies inside the window.
        const QRectF box = sceneRect(list).adjusted(-0.5, -0.5, 0.5, 0.5);
        // The numbers 1 to 3 are those of the cards sold in seedEvening, and the lookup starts at
        // the list, so a line elsewhere on the page does not count.
        for (int card = 1; card <= 3; ++card) {
            QQuickItem *line = test::findVisible(list, QStringLiteral("gameWinner_%1").arg(card));
            if (!line || !box.contains(sceneRect(line)))
                offences->append(QStringLiteral("%1: the winner n° %2 is not in view in the list").arg(where).arg(card));
        }
    }

    // The QR code on the page, or in the dialog its button opens.
    void qrCodeReachable(const QString &where, QStringList *offences)
    {
        // When the code is on the page, pageItems has named it and the survey has measured it
        // already.
        if (test::findVisible(m_window, QStringLiteral("phoneShareQr")))
            return;
        QQuickItem *button = test::findVisible(m_window, QStringLiteral("phoneShareQrButton"));
        if (!button)
            return; // said by the survey
        // A failing QVERIFY records the failure but leaves just this helper; the round that called
        // it goes on.
        QVERIFY(test::clickItem(m_window, button));
        QObject *dialog = m_window->findChild<QObject *>(QStringLiteral("phoneShareQrDialog"));
        QVERIFY(dialog);
        // `opened` turns true once the opening transition is over. Measured earlier, the dialog's
        // items could still be moving or scaled.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QQuickTest::qWaitForPolish(m_window);
        // Surveys the dialog's own two items alone, since an open dialog lies over the page and
        // the page's items would say nothing about its layout.
        survey(m_window, {QStringLiteral("phoneShareDialogQr"), QStringLiteral("phoneShareDialogAddress")},
               where + QStringLiteral(" QR dialog"), offences);
        QMetaObject::invokeMethod(dialog, "close");
        // The helper may run again in the next round or row, so the dialog has to be gone before
        // the page is measured and its button clicked again.
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    // Stores a quine and three sold cards, each with a different winning first row and buyers'
    // names of different lengths, which end up in the winners' lists.
    static void seedEvening()
    {
        BoxStore &store = test::documentsEvening().store();
        auto game = std::make_shared<Game>(1, QStringLiteral("Partie 1"), GameType::Quine, LongPrize, false, false,
                                           GameState::Draft, QList<qint64>{}, QString());
        store.open(GamesBoxName)->put(game->id, Value(game));
        const QStringList buyers{QStringLiteral("Marie-Claire Fontaine-Delacroix"), QStringLiteral("Jean Dupont"),
                                 QStringLiteral("Association sportive de la vallée")};
        for (int n = 1; n <= 3; ++n) {
            auto card = std::make_shared<LottoCard>(n, QStringLiteral("A"), QString(), CardState::Sold,
                                                    QStringLiteral("Club"), buyers[n - 1], false);
            Grid grid = test::sampleGrid();
            // Replaces the first five cells of the top row and leaves the sample's other cells
            // alone. Card 2 gets 2, 13, 24, 35, 46, each in the column of its tens.
            for (int column = 0; column < 5; ++column)
                grid[0][column] = WinningRows[n - 1][column];
            card->numbersList = grid;
            store.open(CardsBoxName)->put(card->id, Value(card));
        }
        store.closeAll();
    }

private slots:
    void initTestCase()
    {
        // The records must be stored, and their boxes closed again, before the window is loaded.
        seedEvening();
        QVERIFY(m_loaded.load(test::LoadedWindow::Welcome::Close, QSize(1280, 800)));
        m_window = m_loaded.window();
        // The name, the logo and the theme are set before the route is pushed, so the draw page is
        // created with them.
        Preferences &prefs = test::documentsEvening().preferences();
        prefs.setString(PrefKey::companyName, LongName);
        prefs.setString(PrefKey::picturePath, QStringLiteral(FEROVINE_ICON));
        const MaterialSwatch pastel = createMaterialColor(QColor(0xE3, 0x9B, 0xF3));
        // Both themes come from the same pastel swatch, so a change of mode in layout() keeps the
        // colour under test.
        test::testApp().theme().setThemes(ThemeManager::themeFromSwatch(pastel, false),
                                          ThemeManager::themeFromSwatch(pastel, true));

        QVERIFY(test::testApp().routes().push(QStringLiteral("/loto")));
        QTRY_VERIFY(state() && state()->loaded());
        QTRY_VERIFY(test::findVisible(m_window, QStringLiteral("progressStart")));
        // The progress dialog presents the game first and would lie over the page until it is
        // confirmed.
        QVERIFY(test::clickItem(m_window, test::findVisible(m_window, QStringLiteral("progressStart"))));
        QTRY_VERIFY(!test::popupShown(m_window, QStringLiteral("progressDialog")));
        // pageItems expects the random button, which is shown by option.
        state()->options()->setRandomButton(true);
        // The fifteen numbers differ, so each one is a real draw: 45 completes the row of card 1,
        // 46 that of card 2 and 47 that of card 3.
        for (const QList<int> &row : WinningRows)
            for (int n : row)
                state()->addNumber(n);
        state()->waitForStorage();
        QCOMPARE(state()->gameWinners().size(), 3);
        QVERIFY(!test::popupShown(m_window, QStringLiteral("winnerDialog"))); // « Annoncer les gagnants » is off

        PhoneShareState *share = phones();
        QVERIFY(share);
        // A fixed loopback address announced as a wireless link makes the result independent of
        // the network interfaces of the machine running the test.
        share->setAddressSource([] {
            return QList<LocalAddress>{{QHostAddress(QHostAddress::LocalHost), QStringLiteral("wlp2s0"),
                                        LinkKind::Wireless}};
        });
        share->setPort(freePort());

        // togglePublicScreen is called by name through the meta-object, and invokeMethod returns
        // false if the page has no such method.
        QVERIFY(QMetaObject::invokeMethod(m_window->findChild<QObject *>(QStringLiteral("lotoPage")),
                                          "togglePublicScreen"));
        QTRY_VERIFY(hall() && hall()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(hall()));
    }

    void cleanupTestCase()
    {
        // Stops the sharing that the last row may have left on.
        if (phones())
            phones()->setActive(false);
        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }

    void layout_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("phonesOn");
        // The theme is the outermost loop, so a full run changes it once, and the sharing is the
        // innermost, so it changes from row to row. Two themes, four sizes and two sharing states
        // make sixteen rows.
        for (const bool dark : {false, true})
            for (const QSize size : {QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080), QSize(2560, 1440)})
                for (const bool phonesOn : {false, true})
                    QTest::addRow("%dx%d %s phones %s", size.width(), size.height(), dark ? "dark" : "light",
                                  phonesOn ? "on" : "off")
                        << size << dark << phonesOn;
    }

    void layout()
    {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        QFETCH(bool, phonesOn);
        ThemeManager &theme = test::testApp().theme();
        // Most rows keep the theme of the row before and skip the wait for the fade. Comparing
        // with the current mode also lets a single row run by itself.
        if (theme.isDark() != dark) {
            dark ? theme.setDarkMode() : theme.setLightMode();
            QTest::qWait(2 * 200 + 50); // the theme's colours fade in
        }
        phones()->setActive(phonesOn);
        QTRY_COMPARE(phones()->listening(), phonesOn);
        QTRY_COMPARE(phones()->address().isEmpty(), !phonesOn); // set once the server's thread listens
        m_window->resize(size);
        // The window system may apply a resize later, so the size is polled before anything is
        // measured.
        QTRY_COMPARE(m_window->size(), size);
        hall()->resize(size);
        QTRY_COMPARE(hall()->size(), size);
        QQuickTest::qWaitForPolish(m_window);
        QQuickTest::qWaitForPolish(hall());

        // Heads each offence, for example "1280x800 dark phones on", so that a line of the report
        // can be traced to its row.
        const QString where = QStringLiteral("%1x%2 %3 phones %4")
                                  .arg(size.width()).arg(size.height())
                                  .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                       phonesOn ? QStringLiteral("on") : QStringLiteral("off"));
        // Read again until the layout has taken every change (the phones' address
        // comes from the server's thread), for at most three seconds.
        QStringList offences;
        (void)QTest::qWaitFor([&] {
            // Drops what an earlier round found while the layout was still moving, so that the
            // final report describes the last round.
            offences.clear();
            const QString page = where + QStringLiteral(" draw page");
            survey(m_window, pageItems(phonesOn), page, &offences);
            winnersShown(page, &offences);
            if (phonesOn)
                qrCodeReachable(page, &offences);

            // The three balls have the same names in both windows; the survey starts from the
            // window it is given and so measures the hall's own.
            QStringList hallItems{QStringLiteral("publicBoard"), QStringLiteral("publicAssociationLogo"),
                                  QStringLiteral("publicAssociationName"), QStringLiteral("publicHeader"),
                                  QStringLiteral("publicWinners"), QStringLiteral("thirdLastBall"),
                                  QStringLiteral("secondLastBall"), QStringLiteral("lastBall"),
                                  QStringLiteral("publicLogos")};
            if (phonesOn)
                hallItems << QStringLiteral("publicPhoneShare");
            const QString hallWhere = where + QStringLiteral(" hall");
            survey(hall(), hallItems, hallWhere, &offences);
            notCut(hall(), QStringLiteral("publicAssociationName"), hallWhere, &offences);
            notCut(hall(), QStringLiteral("headerPrize"), hallWhere, &offences);
            return offences.isEmpty();
        }, 3000);
        // The result of the wait is ignored above because this list says more: it is empty on
        // success and otherwise gives one offender per line.
        QVERIFY2(offences.isEmpty(), qPrintable(QStringLiteral("\n") + offences.join(QLatin1Char('\n'))));
    }
};

FEROVINE_TEST_GUI_MAIN(TestDrawLayout)
#include "tst_drawlayout.moc"
