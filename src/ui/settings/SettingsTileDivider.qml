import QtQuick
import QtQuick.Layouts
import Ferovine

// The line between two tiles of a card, from the tiles' text onwards.
Rectangle {
    Layout.fillWidth: true
    Layout.leftMargin: 64
    implicitHeight: 1
    color: Theme.settingsTileDivider
}
