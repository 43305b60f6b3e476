#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QObject>

namespace ferovine {

// Makes every dialog under `root` that is made only when first opened
// (LazyDialog.qml), for the tools and tests that visit every dialog of a page
// (the layout survey, the pictures) without opening each the user's way.
inline void makeLazyDialogs(const QObject *root)
{
    for (QObject *object : root->findChildren<QObject *>())
        if (QByteArray(object->metaObject()->className()).startsWith("LazyDialog"))
            QMetaObject::invokeMethod(object, "make");
}

} // namespace ferovine
