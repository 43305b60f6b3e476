#include "ui/cards/cardgeneratorpagestate.h"
#include "ui/app/lotoappstate.h"
#include "ui/app/qmlsetup.h"
#include "evening/evening.h"
#include "evening/settings.h"
#include "store/boxstore.h"
#include "store/recordadapters.h"
#include "testsupport/quickscene.h"
#include "testsupport/loadedwindow.h"
#include "testsupport/testenv.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(FerovinePlugin)

// The cards page in the whole window: a batch made through its dialog shows
// up in the list, a card opens in the pane, and a deletion's notice undoes it.
class TestCardGeneratorView : public QObject {
    Q_OBJECT

    ferovine::test::LoadedWindow m_loaded;
    QQuickWindow *m_window = nullptr;

    QQuickItem *find(const QString &name) const { return m_window->findChild<QQuickItem *>(name); }
    // Popups and delegates included.
    QQuickItem *findAnywhere(const QString &name) const { return ferovine::test::findVisible(m_window, name); }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTRY_VERIFY(item->isVisible());
        QVERIFY(ferovine::test::clickItem(m_window, item));
    }
    void type(QQuickItem *field, const QString &text)
    {
        click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        ferovine::test::typeText(m_window, text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_loaded.load());
        m_window = m_loaded.window();
    }

    void batchThroughTheDialog()
    {
        QVERIFY(ferovine::test::testApp().routes().push(QStringLiteral("/cardgenerator")));
        QTRY_VERIFY(find(QStringLiteral("cardGeneratorPage")));
        QTRY_VERIFY(ferovine::test::settled(find(QStringLiteral("cardGeneratorPage"))));
        auto *state = m_window->findChild<ferovine::CardGeneratorPageState *>();
        QVERIFY(state);
        QTRY_VERIFY(state->initialized());
        QTRY_VERIFY(find(QStringLiteral("emptyView"))->isVisible());

        click(find(QStringLiteral("createMenu"))->findChild<QQuickItem *>(QStringLiteral("menuButton")));
        QTRY_VERIFY(findAnywhere(QStringLiteral("action_batch")));
        click(findAnywhere(QStringLiteral("action_batch")));
        QTRY_VERIFY(findAnywhere(QStringLiteral("countField")));

        // The count is limited as it is typed.
        QQuickItem *count = findAnywhere(QStringLiteral("countField"));
        type(count, QStringLiteral("12000"));
        QTRY_COMPARE(count->property("text").toString(), QStringLiteral("10000"));
        count->setProperty("text", QString());
        state->setCountField(QString());
        // Read before it is held to the limit: six digits, but five cards.
        type(count, QStringLiteral("000005"));
        QTRY_COMPARE(count->property("text").toString(), QStringLiteral("5"));
        count->setProperty("text", QString());
        state->setCountField(QString());
        type(count, QStringLiteral("7"));
        // A batch name that looks like markup is shown as typed.
        type(findAnywhere(QStringLiteral("batchField")), QStringLiteral("<b>GUI-1</b>"));
        click(findAnywhere(QStringLiteral("generateButton")));

        QTRY_COMPARE_WITH_TIMEOUT(state->cardCount(), 7, 30000);
        QTRY_VERIFY(!state->busy());
        // The dialog's fading overlay takes the clicks until it is gone.
        QTRY_VERIFY(!ferovine::test::popupShown(m_window, QStringLiteral("batchDialog")));
        QTRY_VERIFY(find(QStringLiteral("listView"))->isVisible());
        QQuickItem *list = find(QStringLiteral("cardList"));
        QTRY_COMPARE(list->property("count").toInt(), 7);
        QCOMPARE(state->cardList().first()->batch, QStringLiteral("<b>GUI-1</b>"));

        // A tap on a row opens the card in the pane with its face.
        QTRY_VERIFY(findAnywhere(QStringLiteral("cardRow_3")));
        click(findAnywhere(QStringLiteral("cardRow_3")));
        QTRY_VERIFY(find(QStringLiteral("currentCardPane"))->isVisible());
        QCOMPARE(find(QStringLiteral("currentCardTitle"))->property("text").toString(),
                 QStringLiteral("N° Lot : <b>GUI-1</b> - Carton # 3"));
        QTRY_VERIFY(find(QStringLiteral("cardFace"))->isVisible());
        // Plain text wherever the batch name shows: never bold, never markup.
        QQuickItem *faceBatch = find(QStringLiteral("cardFace"))->findChild<QQuickItem *>(QStringLiteral("cardFaceBatch"));
        QVERIFY(faceBatch);
        QCOMPARE(faceBatch->property("text").toString(), QStringLiteral("N° Lot : <b>GUI-1</b> / "));
        for (QQuickItem *text : {faceBatch, find(QStringLiteral("currentCardTitle"))})
            QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));

        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }

    void undoThroughTheNotice()
    {
        auto *state = m_window->findChild<ferovine::CardGeneratorPageState *>();
        QVERIFY(state);
        QTRY_COMPARE(state->cardCount(), 7);
        state->requestDeleteAll();
        if (QObject *warning = m_window->findChild<QObject *>(QStringLiteral("cardsWarning")))
            QMetaObject::invokeMethod(warning, "close");
        state->confirmDelete();
        QCOMPARE(state->cardCount(), 0);
        QVERIFY(state->shownUndoToken() >= 0);

        // "Annuler" of the notice puts every card back.
        click(findAnywhere(QStringLiteral("noticeAction")));
        QTRY_COMPARE(state->cardCount(), 7);
        QCOMPARE(state->shownUndoToken(), -1);
        QTRY_COMPARE(find(QStringLiteral("cardList"))->property("count").toInt(), 7);

        // A deletion whose notice has gone is final.
        state->requestDeleteAll();
        state->confirmDelete();
        const int token = state->shownUndoToken();
        QVERIFY(token >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(state->shownUndoToken(), -1, 8000);
        QVERIFY(!state->book().canUndo(token));
        QCOMPARE(state->cardCount(), 0);

        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }

    // Planches of three through the same dialog: the count counts planches,
    // and each row shows its card's planche.
    void planchesThroughTheDialog()
    {
        auto *state = m_window->findChild<ferovine::CardGeneratorPageState *>();
        QVERIFY(state);
        QCOMPARE(state->cardCount(), 0);
        // The question of the last deletion, answered in the state only.
        if (QObject *warning = m_window->findChild<QObject *>(QStringLiteral("cardsWarning")))
            QMetaObject::invokeMethod(warning, "close");
        QTRY_VERIFY(!ferovine::test::popupShown(m_window, QStringLiteral("cardsWarning")));
        click(find(QStringLiteral("createMenu"))->findChild<QQuickItem *>(QStringLiteral("menuButton")));
        QTRY_VERIFY(findAnywhere(QStringLiteral("action_batch")));
        click(findAnywhere(QStringLiteral("action_batch")));
        QTRY_VERIFY(findAnywhere(QStringLiteral("batchKind_3")));
        click(findAnywhere(QStringLiteral("batchKind_3")));
        QCOMPARE(state->batchPlanche(), 3);
        QQuickItem *count = findAnywhere(QStringLiteral("countField"));
        QCOMPARE(count->property("placeholderText").toString(), QStringLiteral("Entrez un nombre de planches (1 à 3.333)"));
        count->setProperty("text", QString());
        state->setCountField(QString());
        type(count, QStringLiteral("2"));
        click(findAnywhere(QStringLiteral("generateButton")));

        QTRY_COMPARE_WITH_TIMEOUT(state->cardCount(), 6, 30000);
        QTRY_VERIFY(!state->busy());
        QTRY_VERIFY(!ferovine::test::popupShown(m_window, QStringLiteral("batchDialog")));
        QTRY_VERIFY(findAnywhere(QStringLiteral("cardRow_5")));
        QQuickItem *label = findAnywhere(QStringLiteral("cardRow_5"))->findChild<QQuickItem *>(QStringLiteral("cardRowPlanche"));
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->property("text").toString(), QStringLiteral("Planche 2 · 2/3"));

        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }

    // « Vente rapide » from its shortcut: the tariff's cards proposed with
    // the spread price, the payment chosen, one Enter records the sale and
    // the form is ready for the next one at once.
    void quickSaleFromTheKeyboard()
    {
        auto *state = m_window->findChild<ferovine::CardGeneratorPageState *>();
        QVERIFY(state);
        QCOMPARE(state->cardCount(), 6); // two planches of 3
        m_loaded.evening().settings().setTariffs({{QStringLiteral("Planche de 3"), 3, 3, 1000},
                                                  {QStringLiteral("1 carton"), 1, 0, 300}});
        // A shortcut of the window answers only while the window is active.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTest::keyClick(m_window, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(ferovine::test::popupShown(m_window, QStringLiteral("quickSaleDialog")));
        QQuickItem *proposal = findAnywhere(QStringLiteral("quickSaleProposal"));
        QVERIFY(proposal);
        QTRY_COMPARE(proposal->property("text").toString(),
                     QStringLiteral("Cartons n° 1, 2, 3 · 10,00\u00a0€ (3,34 + 3,33 + 3,33)"));
        click(findAnywhere(QStringLiteral("quickSalePayment_Chèque")));
        type(findAnywhere(QStringLiteral("quickSaleBuyer")), QStringLiteral("Marie"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(state->book().journal().entries().size(), 1);
        const ferovine::SaleEntry sale = state->book().journal().entries().first();
        QCOMPARE(sale.payment, QStringLiteral("Chèque"));
        QCOMPARE(sale.buyer, QStringLiteral("Marie"));
        QCOMPARE(sale.cardNumbers, (QList<qint64>{1, 2, 3}));
        // Still open, the next planche proposed, the buyer emptied.
        QVERIFY(ferovine::test::popupShown(m_window, QStringLiteral("quickSaleDialog")));
        QTRY_COMPARE(proposal->property("text").toString(),
                     QStringLiteral("Cartons n° 4, 5, 6 · 10,00\u00a0€ (3,34 + 3,33 + 3,33)"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(state->book().journal().entries().size(), 2);
        QCOMPARE(state->book().journal().entries().last().payment, QStringLiteral("Chèque"));
        QCOMPARE(state->book().journal().entries().last().buyer, QString());
        QTRY_COMPARE(proposal->property("text").toString(), QStringLiteral("Plus aucune planche de 3 à vendre."));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!ferovine::test::popupShown(m_window, QStringLiteral("quickSaleDialog")));
        QTRY_COMPARE(findAnywhere(QStringLiteral("cardRow_4"))->property("pillText").toString(), QStringLiteral("Vendu"));
        QVERIFY2(m_loaded.messages().isEmpty(), qPrintable(m_loaded.messageText()));
    }

    // By keyboard alone: Tab to a row's box, Enter opens the card in the
    // pane, and Tab goes on to the buyer's button, whose dialog Space opens.
    void soldCardOpenedByKeyboard()
    {
        auto *state = m_window->findChild<ferovine::CardGeneratorPageState *>();
        QVERIFY(state);
        // A sold card other than the current one.
        const qint64 number = state->currentCard().value(QStringLiteral("number")).toLongLong() == 4 ? 5 : 4;
        QQuickItem *row = findAnywhere(QStringLiteral("cardRow_%1").arg(number));
        QVERIFY(row);
        QQuickItem *box = row->findChild<QQuickItem *>(QStringLiteral("cardCheck"));
        QVERIFY(box);
        const auto tabTo = [this](QQuickItem *target) {
            QStringList visited;
            for (int i = 0; i < 40 && !target->hasActiveFocus(); ++i) {
                QTest::keyClick(m_window, Qt::Key_Tab);
                QQuickItem *focus = m_window->activeFocusItem();
                visited << (focus ? focus->objectName() : QStringLiteral("-"));
            }
            return visited.join(QStringLiteral(", "));
        };
        QString visited = tabTo(box);
        QVERIFY2(box->hasActiveFocus(), qPrintable(visited));
        const bool wasMarked = row->property("rowMarked").toBool();
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(state->currentCard().value(QStringLiteral("number")).toLongLong(), number);
        QCOMPARE(row->property("rowMarked").toBool(), wasMarked);
        QTRY_VERIFY(findAnywhere(QStringLiteral("editBuyerButton")));
        QQuickItem *button = findAnywhere(QStringLiteral("editBuyerButton"));
        visited = tabTo(button);
        QVERIFY2(button->hasActiveFocus(), qPrintable(visited));
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY(ferovine::test::popupShown(m_window, QStringLiteral("buyerDialog")));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!ferovine::test::popupShown(m_window, QStringLiteral("buyerDialog")));
    }
};

FEROVINE_TEST_GUI_MAIN(TestCardGeneratorView)
#include "tst_cardgeneratorpage.moc"
