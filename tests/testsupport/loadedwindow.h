#pragma once
// The application's window with the QML module loaded, for the GUI tests.
// Needs Qt Quick: include it only from tests that link ferovine_uiplugin.

#include "evening/evening.h"
#include "testsupport/quickscene.h"
#include "testsupport/testenv.h"
#include "ui/app/errordialogs.h"
#include "ui/app/lotoapp.h"
#include "ui/app/qmlsetup.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSize>
#include <QStringList>
#include <QtTest/QTest>

namespace ferovine::test {

// The evening of the test's documents folder and configuration, as the
// start-up sequence makes it: one for the whole test process, as in the
// program. Seed its boxes before a window reads them.
inline Evening &documentsEvening()
{
    static Evening evening(documentsDir(), Evening::defaultPreferencesFile());
    return evening;
}

// The application over that evening, which every window of the process
// shows (routes, themes, error dialogs). Made on first use and kept until
// the process ends, as the program's.
inline LotoApp &testApp()
{
    static LotoApp *app = [] {
        auto *errors = new ErrorDialogs(nullptr);
        errors->install();
        return new LotoApp(documentsEvening(), *errors);
    }();
    return *app;
}

// Main.qml loaded and shown in the Material style. Every warning, critical or
// fatal message printed while it lives is kept: a GUI test fails on any.
class LoadedWindow {
public:
    // The first-launch welcome is modal: closed before pages are driven,
    // unless the test is about it.
    enum class Welcome { Close, Keep };

    LoadedWindow() = default;
    LoadedWindow(const LoadedWindow &) = delete;
    LoadedWindow &operator=(const LoadedWindow &) = delete;
    ~LoadedWindow()
    {
        delete m_engine;
        if (s_current == this) {
            qInstallMessageHandler(s_previous);
            s_current = nullptr;
        }
    }

    // False when Main.qml did not give one exposed window: QVERIFY it. An
    // empty size keeps the window's own.
    bool load(Welcome welcome = Welcome::Close, QSize size = {})
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        s_current = this;
        s_previous = qInstallMessageHandler(record);
        m_engine = new QQmlApplicationEngine;
        testApp().prepare(*m_engine);
        m_engine->load(mainQmlUrl());
        if (m_engine->rootObjects().size() != 1)
            return false;
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        if (!m_window)
            return false;
        if (!size.isEmpty())
            m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window))
            return false;
        if (welcome == Welcome::Close) {
            if (QObject *dialog = m_window->findChild<QObject *>(QStringLiteral("welcomeDialog")))
                QMetaObject::invokeMethod(dialog, "close");
            return QTest::qWaitFor([this] { return !popupShown(m_window, QStringLiteral("welcomeDialog")); });
        }
        return true;
    }

    QQuickWindow *window() const { return m_window; }
    LotoApp &app() const { return testApp(); }
    Evening &evening() const { return documentsEvening(); }
    QQmlApplicationEngine *engine() const { return m_engine; }
    const QStringList &messages() const { return m_messages; }
    QString messageText() const { return m_messages.join(QLatin1Char('\n')); }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_current && (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg))
            s_current->m_messages.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline LoadedWindow *s_current = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    QStringList m_messages;
};

} // namespace ferovine::test
