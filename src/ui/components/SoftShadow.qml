import QtQuick
import Ferovine

// A soft shadow under a rounded box, drawn as a few widening outlines that
// fade out: no shader effect, so it costs nothing at start and stays cheap on
// a laptop without a graphics chip. Put it in the box, filling it, under it:
//
//   Rectangle { radius: 16; SoftShadow { anchors.fill: parent; z: -1; radius: 16 } }
Item {
    id: shadow

    // The box's corner radius.
    property real radius: Theme.radius
    // The darkest outline's colour (its alpha is the shadow's strength).
    property color color: Theme.homeCardShadow
    // How far the shadow spreads beyond the box, and how far down it falls.
    property int spread: 8
    property real offsetY: 2

    Repeater {
        model: shadow.spread / 2
        Rectangle {
            id: ring
            required property int index
            readonly property real grow: (ring.index + 1) * 2
            x: -ring.grow
            y: -ring.grow + shadow.offsetY
            width: shadow.width + 2 * ring.grow
            height: shadow.height + 2 * ring.grow
            radius: shadow.radius + ring.grow
            color: "transparent"
            border.width: 2
            // Strongest next to the box, fading to nothing at the edge.
            border.color: Theme.withAlpha(shadow.color, shadow.color.a * (1 - ring.index / (shadow.spread / 2)) * 0.6)
        }
    }
}
