// The draw page in the whole window: clicks on the board and the keyboard
// entry draw numbers into the game record; leaving during a draw asks first.
#include "models/game.h"
#include "models/lottocard.h"
#include "ui/draw/lotopagestate.h"
#include "ui/app/lotoappstate.h"
#include "ui/app/qmlsetup.h"
#include "store/box.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/quickscene.h"
#include "testsupport/loadedwindow.h"
#include "testsupport/testenv.h"

#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

class TestLotoView : public QObject {
    Q_OBJECT

    ferovine::test::LoadedWindow m_loaded;
    QQuickWindow *m_window = nullptr;
    QString m_gameId;
    QPointer<QQuickWindow> m_publicScreen;

    static QQuickWindow *publicScreen()
    {
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (window->objectName() == QLatin1String("publicScreen"))
                return qobject_cast<QQuickWindow *>(window);
        }
        return nullptr;
    }

    // What the screen shows at `point`, whichever window is in front there.
    static QColor screenPixel(QPoint point)
    {
        return QGuiApplication::primaryScreen()->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
    }

    QQuickItem *find(const QString &name) const { return test::findVisible(m_window, name); }
    bool popupShown(const char *name) const { return test::popupShown(m_window, QLatin1String(name)); }
    void typeText(const char *text) { test::typeText(m_window, QString::fromLatin1(text)); }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(ferovine::test::clickItem(m_window, item));
    }
    LotoPageState *state() const { return m_window->findChild<LotoPageState *>("lotoPageState"); }
    QList<qint64> writtenNumbers() const
    {
        state()->waitForStorage();
        const auto value = test::documentsEvening().store().openedBox(GamesBoxName)->get(m_gameId);
        return value ? value->record<Game>()->drawnNumbersList : QList<qint64>{};
    }

private slots:
    void initTestCase()
    {
        BoxStore &store = test::documentsEvening().store();
        auto game = std::make_shared<Game>(1, "Partie 1", GameType::Quine, "Jambon", false, false,
                                           GameState::Draft, QList<qint64>{}, "");
        m_gameId = game->id;
        store.open(GamesBoxName)->put(game->id, Value(game));
        auto card = std::make_shared<LottoCard>(1, "A", QString(), CardState::Sold, "Club",
                                                QStringLiteral("Jean"), false);
        card->numbersList = {{5, 12, 23, 34, 42, 0, 0, 0, 0},
                             {6, 17, 28, 0, 0, 59, 70, 0, 0},
                             {8, 19, 0, 0, 0, 0, 66, 77, 89}};
        store.open(CardsBoxName)->put(card->id, Value(card));
        store.closeAll();

        QVERIFY(m_loaded.load(test::LoadedWindow::Welcome::Close, QSize(1280, 800)));
        m_window = m_loaded.window();
    }

    void cleanupTestCase()
    {
        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }

    void drawWithBoardAndKeyboard()
    {
        QVERIFY(test::testApp().routes().push(QStringLiteral("/loto")));
        QTRY_VERIFY(state());
        QTRY_VERIFY(state()->loaded());
        QCOMPARE(state()->currentGame()->id, m_gameId);

        // The game in play is presented first; "Commencer" closes it.
        QTRY_VERIFY(find("progressStart"));
        click(find("progressStart"));
        QTRY_VERIFY(!popupShown("progressDialog"));

        QQuickItem *cell = find("cell_5");
        QVERIFY(cell);
        // The cell shows its own number, on its front face until drawn.
        QCOMPARE(test::findVisible(cell, QStringLiteral("cellLabel"))->property("text").toString(),
                 QStringLiteral("5"));
        QVERIFY(!cell->property("backShown").toBool());
        click(cell);
        QCOMPARE(state()->drawnNumbers(), QList<int>{5});
        QTRY_VERIFY(cell->property("backShown").toBool());
        QCOMPARE(writtenNumbers(), QList<qint64>{5});
        QTRY_VERIFY(find("lastBall"));
        QTRY_COMPARE(find("lastBall")->property("number").toInt(), 5);

        QQuickItem *entry = find("keyboardEntry");
        QVERIFY(entry);
        click(entry);
        QTRY_VERIFY(entry->hasActiveFocus());
        typeText("42");
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(state()->drawnNumbers(), (QList<int>{5, 42}));
        QCOMPARE(writtenNumbers(), (QList<qint64>{5, 42}));
        QCOMPARE(entry->property("text").toString(), QString());
        QVERIFY(entry->hasActiveFocus());
        QCOMPARE(find("headerTitle")->property("text").toString(), QStringLiteral("Tirage 1 #2"));

        // A number already drawn: the notice, and nothing drawn.
        typeText("05");
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(find("noticeText"));
        QCOMPARE(find("noticeText")->property("text").toString(),
                 QStringLiteral("Le numéro 05 a déjà été tiré"));
        QCOMPARE(state()->drawnCount(), 2);
        // The refused text stays, selected, with the focus: the next digits replace it.
        QCOMPARE(entry->property("text").toString(), QStringLiteral("05"));
        QCOMPARE(entry->property("selectedText").toString(), QStringLiteral("05"));
        QVERIFY(entry->hasActiveFocus());
        // Letters never reach the field.
        typeText("x");
        QCOMPARE(entry->property("text").toString(), QStringLiteral("05"));
        typeText("91");
        QCOMPARE(entry->property("text").toString(), QStringLiteral("91"));
        QMetaObject::invokeMethod(entry, "clear");
    }

    // The hall's window: no controls, the same draw in the same frame, and
    // Ctrl+E or leaving the page closes it.
    void publicScreenMirrorsTheDraw()
    {
        QTRY_VERIFY(!popupShown("lotoNotice")); // the notice bar covers the buttons
        click(find("publicScreenButton"));
        QQuickWindow *screen = publicScreen();
        QTRY_VERIFY(screen && screen->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QCOMPARE(screen->visibility(), QWindow::Windowed); // one screen under Xvfb
        // On the organiser's one screen the hall's window comes in front (its
        // own colour is seen at its corner), and the organiser keeps the
        // keyboard entry.
        QTRY_COMPARE(screenPixel(screen->mapToGlobal(QPoint(4, 4))), screen->color());
        QTRY_VERIFY(find("keyboardEntry")->hasActiveFocus());
        QCOMPARE(QGuiApplication::focusWindow(), m_window);
        QVERIFY(screen->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        const auto shown = [screen](const char *name) {
            QQuickItem *item = test::findItem(screen->contentItem(), name);
            return item ? item->property("number").toInt() : -1;
        };
        QCOMPARE(shown("lastBall"), 42);
        QVERIFY(test::findItem(screen->contentItem(), "publicBoard"));
        QVERIFY(!test::findItem(screen->contentItem(), "keyboardEntry"));
        QVERIFY(!test::findItem(screen->contentItem(), "floatingButtons"));
        QVERIFY(!test::findVisible(screen, QStringLiteral("nearWins")));

        state()->addNumber(17);
        QCOMPARE(shown("lastBall"), 17);
        QCOMPARE(shown("secondLastBall"), 42);
        QQuickItem *cell = test::findVisible(screen, QStringLiteral("cell_17"));
        QVERIFY(cell);
        QVERIFY(cell->property("turned").toBool());
        QVERIFY(!test::findItem(cell, "cellArea")->property("enabled").toBool());
        QCOMPARE(test::findVisible(screen, QStringLiteral("headerTitle"))->property("text").toString(),
                 QStringLiteral("Tirage 1 #3"));

        state()->undoLastNumber();
        QCOMPARE(shown("lastBall"), 42);
        QCOMPARE(shown("thirdLastBall"), 0);
        // The undone number looks exactly like one never drawn, on both boards.
        for (QQuickItem *root : {screen->contentItem(), m_window->contentItem()}) {
            const auto face = [root](const char *name) {
                QQuickItem *c = test::findItem(root, name);
                return c ? test::findItem(c, "cellFace")->property("color").value<QColor>() : QColor();
            };
            QVERIFY(face("cell_80").isValid());
            QTRY_COMPARE(face("cell_17"), face("cell_80"));
            QVERIFY(face("cell_42") != face("cell_80"));
        }
        state()->resetGame();
        QCOMPARE(shown("lastBall"), 0);
        QCOMPARE(test::findVisible(screen, QStringLiteral("headerTitle"))->property("text").toString(),
                 QStringLiteral("Tirage 1 #0"));
        // The evening goes on as before for the next test.
        state()->addNumber(5);
        state()->addNumber(42);
        QCOMPARE(shown("lastBall"), 42);

        QTest::keyClick(m_window, Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(!screen->isVisible());
        QTest::keyClick(m_window, Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(screen->isVisible());

        // Closing the organiser's window closes the hall's.
        m_window->close();
        QTRY_VERIFY(!screen->isVisible());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTest::keyClick(m_window, Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(screen->isVisible());
        m_publicScreen = screen; // closed by leaving the page, below
    }

    // Choosing a card in the checker shows its grid and what it misses.
    void checkerShowsTheCard()
    {
        QTRY_VERIFY(!popupShown("lotoNotice"));
        click(find("checkerButton"));
        QTRY_VERIFY(popupShown("checkerDialog"));
        QObject *picker = find("checkerPicker");
        QVERIFY(picker);
        QCOMPARE(picker->property("count").toInt(), 1);
        // The search field has the keyboard: the number typed shows its card at once.
        QTRY_VERIFY(find("checkerSearch") && find("checkerSearch")->hasActiveFocus());
        QVERIFY(!find("checkerNoCard"));
        typeText("7");
        QCOMPARE(picker->property("count").toInt(), 0);
        QVERIFY(!find("checkerGrid"));
        // A number no card bears is said, not just an empty list.
        QTRY_VERIFY(find("checkerNoCard"));
        QCOMPARE(find("checkerNoCard")->property("text").toString(),
                 QStringLiteral("Aucun carton ne porte le numéro 7."));
        QTest::keyClick(m_window, Qt::Key_Backspace);
        QCOMPARE(picker->property("count").toInt(), 1);
        QTRY_VERIFY(!find("checkerNoCard"));
        typeText("1");
        QTRY_VERIFY(find("checkerGrid"));
        QTRY_COMPARE(test::countItems(find("checkerGrid"), "checkerDrawnCell"), 2);
        QCOMPARE(test::countItems(find("checkerGrid"), "checkerCell"), 25);
        QCOMPARE(find("checkerRows")->property("text").toString(), QStringLiteral("Lignes complètes : 0 / 3"));
        QCOMPARE(find("checkerMissing")->property("text").toString(),
                 QStringLiteral("Numéros manquants (Quine) : 12, 23, 34"));
        QCOMPARE(find("checkerVerdictText")->property("text").toString(), QStringLiteral("Carton non gagnant"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!popupShown("checkerDialog"));
    }

    // The right column lists the game's winners as they are found, even in
    // the smallest window (1280 x 800), and the winner dialog gathers those of
    // draws made while it is open.
    void winnersListedBesideTheDraw()
    {
        QCOMPARE(m_window->size(), QSize(1280, 800));
        QTRY_VERIFY(find("gameWinnersBlock"));
        QQuickItem *list = find("gameWinners");
        QVERIFY(list);
        QCOMPARE(list->property("count").toInt(), 0);
        state()->options()->setNotifyWinners(true);
        QTRY_VERIFY(!popupShown("lotoNotice"));
        // Card 1's first row: 5, 12, 23, 34, 42 (5 and 42 are drawn).
        for (int n : {12, 23, 34})
            state()->addNumber(n);
        QTRY_VERIFY(popupShown("winnerDialog"));
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QQuickItem *line = test::findVisible(list, QStringLiteral("gameWinner_1"));
        QVERIFY(line);
        QCOMPARE(line->property("text").toString(), QStringLiteral("Carton: #1 - propriétaire: Jean"));
        QCOMPARE(find("winnerLines")->property("count").toInt(), 1);
        click(find("winnerOk"));
        QTRY_VERIFY(!popupShown("winnerDialog"));
        QCOMPARE(list->property("count").toInt(), 1); // still listed once the dialog is closed
        // Back as the next tests expect it.
        for (int i = 0; i < 3; ++i)
            state()->undoLastNumber();
        state()->options()->setNotifyWinners(false);
    }

    void leavingAsksDuringADraw()
    {
        click(find("backButton"));
        QTRY_VERIFY(popupShown("exitDialog"));
        QVERIFY(find("exitSavedProgress"));
        click(find("exitCancel"));
        QTRY_VERIFY(!popupShown("exitDialog"));
        QCOMPARE(test::testApp().routes().currentRoute(), QStringLiteral("/loto"));

        click(find("backButton"));
        QTRY_VERIFY(find("exitQuit"));
        click(find("exitQuit"));
        QTRY_COMPARE(test::testApp().routes().currentRoute(), QStringLiteral("/"));
        QTRY_VERIFY(!state());
        QTRY_VERIFY(!m_publicScreen || !m_publicScreen->isVisible());

        // The next visit resumes the game with its numbers.
        QVERIFY(test::testApp().routes().push(QStringLiteral("/loto")));
        QTRY_VERIFY(state() && state()->loaded());
        QCOMPARE(state()->drawnNumbers(), (QList<int>{5, 42}));
        QVERIFY(!state()->drawInProgress());
        QTRY_VERIFY(find("progressStart"));
        click(find("progressStart"));
        QTRY_VERIFY(!popupShown("progressDialog"));
        click(find("backButton")); // no draw yet: no question
        QTRY_COMPARE(test::testApp().routes().currentRoute(), QStringLiteral("/"));
        QVERIFY(!popupShown("exitDialog"));
    }
};

FEROVINE_TEST_GUI_MAIN(TestLotoView)
#include "tst_lotopage.moc"
