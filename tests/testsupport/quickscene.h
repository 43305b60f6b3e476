#pragma once
// Finding and driving items of a Qt Quick window in view tests.

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QTest>

namespace ferovine::test {

// The first visible item of that name under `item`. Walks the visual tree:
// delegates have no QObject parent, and popups live in the window's overlay,
// which is an item child of the content item.
inline QQuickItem *findVisible(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findVisible(child, name))
            return found;
    return nullptr;
}

inline QQuickItem *findVisible(QQuickWindow *window, const QString &name)
{
    return findVisible(window->contentItem(), name);
}

// The first item of that name under `item`, shown or not (a window's own
// content, a hidden ball).
inline QQuickItem *findItem(QQuickItem *item, const char *name)
{
    if (item->objectName() == QLatin1String(name))
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// How many items of that name the visual tree under `item` holds.
inline int countItems(QQuickItem *item, const char *name)
{
    int count = item->objectName() == QLatin1String(name);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        count += countItems(child, name);
    return count;
}

// True once a pushed page has finished sliding in.
inline bool settled(QQuickItem *page)
{
    return page && page->mapToScene(QPointF(0, 0)).x() == 0;
}

// Popups are not items: ask the popup object itself (false when absent).
inline bool popupShown(QQuickWindow *window, const QString &name)
{
    const QObject *popup = window->findChild<QObject *>(name);
    return popup && popup->property("visible").toBool();
}

// Clicks the centre of an item once the window has laid it out: an item
// that has just become visible may still sit at its old place until the
// next polish.
inline bool clickItem(QQuickWindow *window, QQuickItem *item)
{
    if (!item || !QQuickTest::qWaitForPolish(window))
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    return true;
}

// Types text into the focused item, one key press per character; characters
// outside ASCII (é, €) go as text-only key events.
inline void typeText(QQuickWindow *window, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(window, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

} // namespace ferovine::test
