#include "ui/app/qmlsetup.h"
#include "testsupport/loadedwindow.h"
#include "testsupport/testenv.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(FerovinePlugin)

// Runs every qml/tst_<Component>.qml (and page views) in private documents and configuration
// folders, on engines prepared like the application's.
class ComponentTestSetup : public QObject {
    Q_OBJECT

public:
    ComponentTestSetup() { ferovine::test::isolateEnvironment(); }

public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // As the start-up sequence does, for the pages that use boxes.
        ferovine::test::documentsEvening().store();
    }
    void qmlEngineAvailable(QQmlEngine *engine) { ferovine::test::testApp().prepare(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qmlcomponents, ComponentTestSetup)
#include "tst_qmlcomponents.moc"
