import QtQuick
import Ferovine

// A chosen colour shown as a small round sample (set `color`).
Rectangle {
    implicitWidth: 25
    implicitHeight: 25
    radius: width / 2
    border.width: 1
    border.color: Theme.colourSwatchBorder
}
