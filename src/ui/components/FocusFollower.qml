import QtQuick
import Ferovine

// Keeps the control that has the keyboard focus in sight: put inside a
// scrolling page, it scrolls `flickable` when Tab moves the focus to one of
// its controls out of view.
Item {
    id: follower

    // The Flickable to scroll (a ScrollView's contentItem).
    property var flickable
    // Room kept above and below the control.
    property real margin: Theme.spacing

    function reveal(item) {
        if (!item || !flickable || !flickable.contentItem)
            return
        const content = flickable.contentItem
        let p = item
        while (p && p !== content)
            p = p.parent
        if (!p)
            return
        const r = item.mapToItem(content, 0, 0, item.width, item.height)
        if (r.y < flickable.contentY)
            flickable.contentY = Math.max(0, r.y - margin)
        else if (r.y + r.height > flickable.contentY + flickable.height)
            flickable.contentY = Math.max(0, Math.min(flickable.contentHeight - flickable.height,
                                                      r.y + r.height - flickable.height + margin))
    }

    Connections {
        target: follower.Window.window
        function onActiveFocusItemChanged() { follower.reveal(follower.Window.activeFocusItem) }
    }
}
