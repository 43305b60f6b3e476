/*
 * Runs the game and prize editors in the real QML window. Clicks and keystrokes go to items found
 * by name, and the results are read back from the visible items and from the page state objects
 * below the window. One window is loaded in initTestCase and shared by the slots, so the stored
 * games and prizes carry over from one slot to the next. The order matters: gameEditor leaves one
 * game that leavingWithUnsavedChangesAsks opens again, and prizeEditor deletes its prize so that
 * the later test can count exactly one.
 */
#include "ui/editors/editorpagestate.h"
#include "ui/app/lotoappstate.h"
#include "ui/editors/prizeeditorpagestate.h"
#include "ui/app/qmlsetup.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/quickscene.h"
#include "testsupport/loadedwindow.h"
#include "testsupport/testenv.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// References the statically linked QML plugin so that the linker keeps it; without this the
// module's QML import would fail when the window loads.
Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

// The game editor and the prize editor in the whole window, driven by their
// controls: creation, the form and its banner, deletion with undo.
class TestEditorsView : public QObject {
    Q_OBJECT

    ferovine::test::LoadedWindow m_loaded;
    // Taken from m_loaded in initTestCase and null until then, so the helpers below work only from
    // the test slots on.
    QQuickWindow *m_window = nullptr;

    // The visible item of that name, popups and delegates included.
    QQuickItem *find(const QString &name) const { return test::findVisible(m_window, name); }
    // A failed check in this helper returns from the helper only: the test is recorded as failed,
    // but the calling slot goes on with its next line.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTRY_VERIFY(item->isVisible());
        QVERIFY(ferovine::test::clickItem(m_window, item));
    }
    void clickNamed(const QString &name)
    {
        // The item is looked up again after the wait instead of being kept, since the QML side may
        // replace it between two event loop turns.
        QTRY_VERIFY2(find(name), qPrintable(name));
        click(find(name));
    }
    void type(const QString &field, const QString &text)
    {
        clickNamed(field);
        // Keys are sent to the window, which passes them to the item with focus, so typing must
        // wait until the click has moved the focus to this field.
        QTRY_VERIFY(find(field)->hasActiveFocus());
        // Selects the old text so that the typed text replaces it: "Nouveau lot" becomes "Vin",
        // not "Nouveau lotVin".
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        test::typeText(m_window, text);
    }
    // Where the named items sit once the window has laid them out: read after
    // the pending polish and a frame, again and again until two readings
    // agree. Empty when they never do; (-1, -1) for an item not shown.
    QList<QPointF> settledPlaces(const QStringList &names)
    {
        const auto read = [&] {
            QList<QPointF> places;
            for (const QString &name : names) {
                const QQuickItem *item = find(name);
                places.append(item ? item->mapToScene(QPointF(0, 0)) : QPointF(-1, -1));
            }
            return places;
        };
        QList<QPointF> last;
        // Bounds the wait: at most 50 readings, each waiting up to 200 ms for a frame, so a layout
        // that keeps moving ends in an empty list instead of a hang.
        for (int reading = 0; reading < 50; ++reading) {
            if (!QQuickTest::qWaitForPolish(m_window))
                return {};
            // The spy is created before update() so that the swap cannot be missed; update() is
            // needed because an idle window draws no frame by itself.
            QSignalSpy swapped(m_window, &QQuickWindow::frameSwapped);
            m_window->update();
            swapped.wait(200);
            const QList<QPointF> places = read();
            // The first reading is compared with an empty list, so with at least one name no
            // result is returned before the second reading.
            if (places == last)
                return places;
            last = places;
        }
        return {};
    }
    void openMenuAction(const QString &menu, const QString &action)
    {
        QTRY_VERIFY(find(menu));
        // The button is searched below the named menu, so a button of the same name in another
        // menu cannot be taken. If there is none, click() fails on the null item.
        click(find(menu)->findChild<QQuickItem *>(QStringLiteral("menuButton")));
        clickNamed(QStringLiteral("action_") + action);
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test slots, so none of them runs with a null
        // window.
        QVERIFY(m_loaded.load());
        m_window = m_loaded.window();
    }

    void gameEditor()
    {
        QVERIFY(test::testApp().routes().push(QStringLiteral("/editor")));
        QTRY_VERIFY(find(QStringLiteral("editorPage")));
        // The page item can be found before it has come to rest; clicking starts only once it has.
        QTRY_VERIFY(test::settled(find(QStringLiteral("editorPage"))));
        auto *state = m_window->findChild<EditorPageState *>();
        QVERIFY(state);
        QTRY_VERIFY(state->initialized());
        QVERIFY(find(QStringLiteral("emptyView")));
        QVERIFY(!find(QStringLiteral("selectAllBar")));

        clickNamed(QStringLiteral("addButton"));
        clickNamed(QStringLiteral("addButton"));
        // Two clicks on an empty list give games 1 and 2. The game just added becomes the current
        // one, which is why the form is titled "Partie 2".
        QTRY_COMPARE(state->gameCount(), 2);
        QTRY_VERIFY(find(QStringLiteral("formPane")));
        QCOMPARE(find(QStringLiteral("gameTitle"))->property("text").toString(), QStringLiteral("Partie 2"));
        QVERIFY(!find(QStringLiteral("emptyView")));

        // Typing the free-text prize: the row and the banner follow.
        type(QStringLiteral("prizeField"), QStringLiteral("Jambon"));
        // The typed prize reaches the game object before any save; the banner only says that this
        // change is not stored yet.
        QTRY_COMPARE(state->current()->prize, QStringLiteral("Jambon"));
        QTRY_VERIFY(find(QStringLiteral("changesBanner")));
        clickNamed(QStringLiteral("changesSave"));
        QTRY_VERIFY(!state->hasChanges());

        // Deleting the marked game, then "Annuler".
        clickNamed(QStringLiteral("gameRow_0"));
        QTRY_COMPARE(state->current()->number, 1);
        // The check box is looked up inside row 0, because the name "gameCheck" alone does not
        // tell which row it belongs to.
        QTRY_VERIFY(find(QStringLiteral("gameRow_0"))->findChild<QQuickItem *>(QStringLiteral("gameCheck")));
        click(find(QStringLiteral("gameRow_0"))->findChild<QQuickItem *>(QStringLiteral("gameCheck")));
        QTRY_COMPARE(state->markedCount(), 1);
        openMenuAction(QStringLiteral("deleteMenu"), QStringLiteral("deleteMarked"));
        QTRY_VERIFY(find(QStringLiteral("dialogMessage")));
        QTRY_COMPARE(find(QStringLiteral("dialogMessage"))->property("text").toString(),
                     QStringLiteral("Êtes-vous sûr de vouloir supprimer 1 partie(s) ?"));
        clickNamed(QStringLiteral("dialogConfirm"));
        QTRY_COMPARE(state->gameCount(), 1);
        // The deleted game was also the current one, so the form goes away with it although game 2
        // is still listed.
        QTRY_VERIFY(find(QStringLiteral("formPane")) == nullptr);
        QTRY_VERIFY(find(QStringLiteral("noticeText")));
        QTRY_COMPARE(find(QStringLiteral("noticeText"))->property("text").toString(),
                     QStringLiteral("1 partie(s) supprimée(s)"));
        // The notice's button is the undo: the count goes from 1 back to 2.
        clickNamed(QStringLiteral("noticeAction"));
        QTRY_COMPARE(state->gameCount(), 2);

        // Deleted again: once the notice has gone by itself the deletion is final.
        state->_handleDelete({state->gameList().first()});
        QCOMPARE(state->gameCount(), 1);
        QCOMPARE(state->book().pendingDeletedCount(), 1);
        // The deletion notice lasts 5000 ms, beyond the default 5 second wait of the QTRY macros,
        // hence the longer limit of 8000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(state->book().pendingDeletedCount(), 0, 8000);
        QCOMPARE(state->shownUndoToken(), -1);

        QVERIFY(test::testApp().routes().pop());
        // Waits for the page to go before the messages are checked, so that those caused by its
        // removal count too.
        QTRY_VERIFY(!find(QStringLiteral("editorPage")));
        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }

    void prizeEditor()
    {
        QVERIFY(test::testApp().routes().push(QStringLiteral("/prizes")));
        QTRY_VERIFY(find(QStringLiteral("prizeEditorPage")));
        QTRY_VERIFY(test::settled(find(QStringLiteral("prizeEditorPage"))));
        auto *state = m_window->findChild<PrizeEditorPageState *>();
        QVERIFY(state);
        QTRY_VERIFY(state->initialized());

        clickNamed(QStringLiteral("addButton"));
        QTRY_VERIFY(find(QStringLiteral("formPane")));
        QCOMPARE(find(QStringLiteral("nameField"))->property("text").toString(), QStringLiteral("Nouveau lot"));
        // The first keystroke shows the banner; nothing of the form moves.
        const QStringList fields{QStringLiteral("numberField"), QStringLiteral("priceField"),
                                 QStringLiteral("infoField")};
        const QList<QPointF> form = settledPlaces(fields);
        // An empty list means that the layout never settled; comparing it later with another empty
        // list would pass without proving anything.
        QCOMPARE(form.size(), fields.size());
        // A hidden field reads as (-1, -1) each time, so it would also seem not to have moved.
        // This check rules that out.
        QVERIFY(!form.contains(QPointF(-1, -1)));
        type(QStringLiteral("nameField"), QStringLiteral("Vin"));
        QTRY_VERIFY(find(QStringLiteral("changesBanner")));
        QCOMPARE(settledPlaces(fields), form);
        // A price that does not read: said next to the field, nothing saved or listed.
        type(QStringLiteral("priceField"), QStringLiteral("cinquante"));
        QTRY_VERIFY(find(QStringLiteral("priceError")));
        QCOMPARE(find(QStringLiteral("priceError"))->property("text").toString(),
                 QStringLiteral("Veuillez entrer un prix valide"));
        QCOMPARE(settledPlaces(fields), form);
        clickNamed(QStringLiteral("changesSave"));
        // One unreadable field refuses the whole form: the name "Vin" typed before it is not taken
        // over either, so both the record and the list keep "Nouveau lot".
        QVERIFY(state->hasChanges());
        QCOMPARE(state->current()->name, QStringLiteral("Nouveau lot"));
        QCOMPARE(state->model()->index(0).data(PrizeListModel::NameRole).toString(), QStringLiteral("Nouveau lot"));
        type(QStringLiteral("priceField"), QStringLiteral("12,50"));
        // Accepts either way of clearing the error: the item hidden, or still visible with an
        // empty text.
        QTRY_VERIFY(!find(QStringLiteral("priceError")) || find(QStringLiteral("priceError"))->property("text").toString().isEmpty());
        type(QStringLiteral("numberField"), QStringLiteral("7"));
        clickNamed(QStringLiteral("changesSave"));
        QTRY_VERIFY(!state->hasChanges());
        // The decimal comma is understood: "12,50" is stored as 12.5.
        QCOMPARE(state->current()->purchasePrice, 12.5);
        QCOMPARE(state->current()->number, std::optional<qint64>(7));
        QTRY_VERIFY(find(QStringLiteral("numberBadge")));

        openMenuAction(QStringLiteral("deleteMenu"), QStringLiteral("deleteAll"));
        QTRY_VERIFY(find(QStringLiteral("dialogMessage")));
        clickNamed(QStringLiteral("dialogConfirm"));
        // No undo follows, so the next slot starts without prizes.
        QTRY_COMPARE(state->prizeCount(), 0);
        QTRY_VERIFY(find(QStringLiteral("noticeText")));
        QTRY_COMPARE(find(QStringLiteral("noticeText"))->property("text").toString(),
                     QStringLiteral("1 lot(s) supprimé(s)"));
        QVERIFY(find(QStringLiteral("emptyView")));

        QVERIFY(test::testApp().routes().pop());
        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }

    // The back arrow with unsaved changes asks first: « Annuler » stays with
    // the changes, « Ne pas enregistrer » leaves them, « Enregistrer » saves
    // and leaves, or stays when the save is refused.
    void leavingWithUnsavedChangesAsks()
    {
        // Returns a bool instead of using QTRY_VERIFY, which expands to a plain return and does
        // not compile in a lambda with a result.
        const auto pageGone = [&] {
            return QTest::qWaitFor([&] { return !find(QStringLiteral("prizeEditorPage")); });
        };
        // The state of the page just opened, not of one still leaving.
        const auto openPrizes = [&]() -> PrizeEditorPageState * {
            // prizeEditor pops its page without waiting, so the old page may still be visible
            // here; pushing only once it has gone keeps the two apart.
            if (!pageGone() || !test::testApp().routes().push(QStringLiteral("/prizes")))
                return nullptr;
            if (!QTest::qWaitFor([&] { return find(QStringLiteral("prizeEditorPage"))
                                              && test::settled(find(QStringLiteral("prizeEditorPage"))); }))
                return nullptr;
            // Searched below the visible page rather than the whole window, where the state of a
            // page being removed could be found first.
            auto *state = find(QStringLiteral("prizeEditorPage"))->findChild<PrizeEditorPageState *>();
            return state && QTest::qWaitFor([&] { return state->initialized(); }) ? state : nullptr;
        };

        PrizeEditorPageState *state = openPrizes();
        QVERIFY(state);
        clickNamed(QStringLiteral("addButton"));
        QTRY_VERIFY(find(QStringLiteral("formPane")));
        type(QStringLiteral("nameField"), QStringLiteral("Vin"));
        QTRY_VERIFY(state->hasChanges());

        clickNamed(QStringLiteral("backButton"));
        QTRY_VERIFY(test::popupShown(m_window, QStringLiteral("unsavedDialog")));
        for (const QString &button : {QStringLiteral("unsavedSave"), QStringLiteral("unsavedDiscard"),
                                      QStringLiteral("unsavedCancel")})
            QVERIFY2(find(button), qPrintable(button));
        QCOMPARE(find(QStringLiteral("unsavedSave"))->property("text").toString(), QStringLiteral("Enregistrer"));
        QCOMPARE(find(QStringLiteral("unsavedDiscard"))->property("text").toString(), QStringLiteral("Ne pas enregistrer"));
        QCOMPARE(find(QStringLiteral("unsavedCancel"))->property("text").toString(), QStringLiteral("Annuler"));
        clickNamed(QStringLiteral("unsavedCancel"));
        QTRY_VERIFY(!test::popupShown(m_window, QStringLiteral("unsavedDialog")));
        QVERIFY(find(QStringLiteral("prizeEditorPage")));
        // Staying must not drop the edit: the name "Vin" is still unsaved and is used by the steps
        // below.
        QVERIFY(state->hasChanges());

        // Escape closes the question as « Annuler » does.
        clickNamed(QStringLiteral("backButton"));
        QTRY_VERIFY(test::popupShown(m_window, QStringLiteral("unsavedDialog")));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!test::popupShown(m_window, QStringLiteral("unsavedDialog")));
        QVERIFY(find(QStringLiteral("prizeEditorPage")));

        // A refused save keeps the page, its changes and the reason.
        type(QStringLiteral("priceField"), QStringLiteral("cinquante"));
        clickNamed(QStringLiteral("backButton"));
        clickNamed(QStringLiteral("unsavedSave"));
        // The question closes even though the save is refused, which leaves the error next to the
        // price field in view.
        QTRY_VERIFY(!test::popupShown(m_window, QStringLiteral("unsavedDialog")));
        QVERIFY(find(QStringLiteral("prizeEditorPage")));
        QVERIFY(state->hasChanges());
        QVERIFY(find(QStringLiteral("priceError")));

        // « Enregistrer » with a valid form: saved, and the page is left.
        type(QStringLiteral("priceField"), QStringLiteral("4,5"));
        clickNamed(QStringLiteral("backButton"));
        clickNamed(QStringLiteral("unsavedSave"));
        QVERIFY(pageGone());

        // « Ne pas enregistrer »: the page is left, the saved prize unchanged.
        state = openPrizes();
        QVERIFY(state);
        // Exactly one prize: the one added above, saved by « Enregistrer » once its price was
        // valid.
        QTRY_COMPARE(state->prizeCount(), 1);
        QCOMPARE(state->model()->index(0).data(PrizeListModel::NameRole).toString(), QStringLiteral("Vin"));
        clickNamed(QStringLiteral("prizeRow_0"));
        type(QStringLiteral("nameField"), QStringLiteral("Champagne"));
        QTRY_VERIFY(state->hasChanges());
        clickNamed(QStringLiteral("backButton"));
        clickNamed(QStringLiteral("unsavedDiscard"));
        QVERIFY(pageGone());

        state = openPrizes();
        QVERIFY(state);
        // The page is opened afresh, so the name comes from the store and shows that "Champagne"
        // was never written.
        QTRY_COMPARE(state->prizeCount(), 1);
        QCOMPARE(state->model()->index(0).data(PrizeListModel::NameRole).toString(), QStringLiteral("Vin"));
        // Without changes the back arrow leaves at once.
        clickNamed(QStringLiteral("backButton"));
        QVERIFY(pageGone());
        QVERIFY(!test::popupShown(m_window, QStringLiteral("unsavedDialog")));

        // The game editor shares the question.
        QVERIFY(test::testApp().routes().push(QStringLiteral("/editor")));
        QTRY_VERIFY(find(QStringLiteral("editorPage")) && test::settled(find(QStringLiteral("editorPage"))));
        auto *games = find(QStringLiteral("editorPage"))->findChild<EditorPageState *>();
        QVERIFY(games);
        QTRY_VERIFY(games->initialized());
        // Relies on the game left in the store by gameEditor.
        QTRY_VERIFY(games->gameCount() > 0);
        clickNamed(QStringLiteral("gameRow_0"));
        type(QStringLiteral("prizeField"), QStringLiteral("Panier garni"));
        QTRY_VERIFY(games->hasChanges());
        clickNamed(QStringLiteral("backButton"));
        clickNamed(QStringLiteral("unsavedSave"));
        QTRY_VERIFY(!find(QStringLiteral("editorPage")));
        QVERIFY(test::testApp().routes().push(QStringLiteral("/editor")));
        QTRY_VERIFY(find(QStringLiteral("editorPage")) && test::settled(find(QStringLiteral("editorPage"))));
        games = find(QStringLiteral("editorPage"))->findChild<EditorPageState *>();
        QVERIFY(games);
        QTRY_VERIFY(games->initialized());
        // A fresh page has no current game, so row 0 is selected before its prize is read.
        games->selectRow(0);
        QCOMPARE(games->current()->prize, QStringLiteral("Panier garni"));
        QVERIFY(test::testApp().routes().pop());
        QTRY_VERIFY(!find(QStringLiteral("editorPage")));
        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }
};

FEROVINE_TEST_GUI_MAIN(TestEditorsView)
#include "tst_editorpages.moc"
