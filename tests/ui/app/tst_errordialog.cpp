#include "evening/evening.h"
#include "shell/errordialog.h"
#include "testsupport/testenv.h"
#include "ui/app/errordialogs.h"
#include "ui/app/lotoapp.h"
#include "ui/app/qmlsetup.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(FerovinePlugin)

using namespace ferovine;

// The start-up error dialog: messages sent before the window exists are shown
// over the first page once it has drawn, one at a time, each closed by "OK".
class TestErrorDialog : public QObject {
    Q_OBJECT

    QQuickWindow *m_window = nullptr;

    QObject *dialog() const { return m_window->findChild<QObject *>(QStringLiteral("errorDialog")); }
    QString shownMessage() const
    {
        auto *label = m_window->findChild<QQuickItem *>(QStringLiteral("errorDialogMessage"));
        return label ? label->property("text").toString() : QString();
    }
    void clickOk()
    {
        auto *ok = m_window->findChild<QQuickItem *>(QStringLiteral("errorDialogOk"));
        QVERIFY(ok);
        QCOMPARE(ok->property("text").toString(), QStringLiteral("OK"));
        QVERIFY(QQuickTest::qWaitForPolish(m_window)); // the button at its place
        const QPointF centre = ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void shownOverTheFirstPageAfterItDraws()
    {
        // As at start: the first message comes before the bridge is installed,
        // the second before the root exists.
        showErrorDialog(QStringLiteral("Une erreur est survenue lors du démarrage (ERR-001)."));
        ErrorDialogs errors(nullptr);
        errors.install();
        showErrorDialog(QStringLiteral("Une erreur est survenue lors de la migration des données (ERR-005)."));

        Evening evening(test::documentsDir(), Evening::defaultPreferencesFile());
        LotoApp app(evening, errors);
        QQmlApplicationEngine engine;
        app.prepare(engine);
        QList<QQmlError> warnings;
        connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError> &list) { warnings += list; });
        engine.load(mainQmlUrl());
        QCOMPARE(engine.rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(m_window);

        // No frame drawn yet: nothing is shown (the dialog is made when it first opens).
        QCoreApplication::processEvents();
        QVERIFY(!dialog() || !dialog()->property("visible").toBool());

        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY(dialog() && dialog()->property("opened").toBool());
        QCOMPARE(dialog()->property("title").toString(), QStringLiteral("Erreur"));
        QCOMPARE(dialog()->property("modal").toBool(), true);
        QCOMPARE(shownMessage(), QStringLiteral("Une erreur est survenue lors du démarrage (ERR-001)."));

        // Underneath: the first page, alone on the navigator.
        auto *navigator = m_window->findChild<QQuickItem *>(QStringLiteral("navigator"));
        QVERIFY(navigator);
        QCOMPARE(navigator->property("depth").toInt(), 1);
        QVERIFY(navigator->property("currentItem").value<QQuickItem *>());

        // "OK" closes it; the next message follows.
        clickOk();
        QTRY_COMPARE(shownMessage(),
                     QStringLiteral("Une erreur est survenue lors de la migration des données (ERR-005)."));
        QTRY_VERIFY(dialog()->property("opened").toBool());

        clickOk();
        QTRY_VERIFY(!dialog()->property("visible").toBool());
        QVERIFY(!errors.active());
        QCOMPARE(errors.waiting(), 0);

        for (const QQmlError &w : warnings)
            qWarning() << w.toString();
        QVERIFY(warnings.isEmpty());
    }
};

FEROVINE_TEST_GUI_MAIN(TestErrorDialog)
#include "tst_errordialog.moc"
