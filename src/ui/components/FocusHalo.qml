import QtQuick
import Ferovine

// The ring around whatever control has the keyboard focus, drawn once for the
// whole window so that no page can forget it: put over the window's content
//   FocusHalo { parent: window.overlay; anchors.fill: parent }
// it follows the window's focused control while that control shows its focus
// (`visualFocus`, or a field entered by Tab) and draws the ring of FocusRing
// around it. A control that draws its own FocusRing is left alone.
Item {
    id: halo

    readonly property Item target: {
        // Any item may have the focus: its control's properties are looked up by name.
        const item = halo.Window.activeFocusItem
        if (!item || item === halo.parent)
            return null
        if (item["visualFocus"] === true)
            return item
        // A text field entered by the keyboard.
        const reason = item["focusReason"]
        if (reason === Qt.TabFocusReason || reason === Qt.BacktabFocusReason)
            return item
        return null
    }
    readonly property bool ownRing: {
        if (!target)
            return false
        for (let i = 0; i < target.children.length; ++i) {
            const child = target.children[i]
            if (child.objectName === "focusRing")
                return true
        }
        return false
    }
    property rect area

    function place() {
        if (!target || !target.visible)
            return
        const r = target.mapToItem(halo, 0, 0, target.width, target.height)
        if (r.x !== area.x || r.y !== area.y || r.width !== area.width || r.height !== area.height)
            area = r
    }

    z: 1000000
    onTargetChanged: place()

    // The control may move (a page scrolls, a dialog opens): placed again at each frame.
    Connections {
        target: halo.Window.window
        enabled: halo.target !== null && !halo.ownRing
        function onAfterAnimating() { halo.place() }
    }

    FocusRing {
        id: ring
        anchors.centerIn: undefined
        x: halo.area.x - ring.gap
        y: halo.area.y - ring.gap
        width: halo.area.width + 2 * ring.gap
        height: halo.area.height + 2 * ring.gap
        radius: Math.min(Theme.radius, height / 2)
        objectName: ""
        active: halo.target !== null && !halo.ownRing && halo.target.visible
    }
}
