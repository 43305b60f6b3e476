#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickItem;
class QQuickWindow;

namespace ferovine {

// Carries the messages of showErrorDialog() to the window's error dialog
// (components/ErrorDialog.qml). Messages wait in a queue until the dialog's
// window exists and has drawn its next frame; then they are shown one at a
// time, each after the next frame that follows the previous "OK".
class ErrorDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // True while a message is to be shown in the dialog.
    Q_PROPERTY(bool active READ active NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)

public:
    // No default: QML must take the application's dialogs (create()), not make its own.
    explicit ErrorDialogs(QObject *parent);
    ~ErrorDialogs() override;

    // For QML: the dialogs of the engine's application (LotoApp).
    static ErrorDialogs *create(QQmlEngine *engine, QJSEngine *);
    // Hands the messages of showErrorDialog(), those already sent included,
    // to these dialogs, for as long as they live.
    void install();

    bool active() const { return m_active; }
    QString message() const { return m_message; }
    int waiting() const { return int(m_queue.size()); }

    void enqueue(const QString &message);

    // The dialog's item (a QQuickItem): the frames of its window release the
    // messages.
    Q_INVOKABLE void attach(QObject *host);
    // "OK" was pressed: the next message follows after the next frame.
    Q_INVOKABLE void dismiss();

signals:
    void currentChanged();

private:
    void setWindow(QQuickWindow *window);
    void waitForNextFrame();
    void showNext();

    QStringList m_queue;
    QString m_message;
    bool m_active = false;
    bool m_installed = false;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frameWait;
    QMetaObject::Connection m_hostWindow;
};

} // namespace ferovine
