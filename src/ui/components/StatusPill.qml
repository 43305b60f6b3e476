import QtQuick
import QtQuick.Controls
import Ferovine

// A rounded pill holding a short state label in small white text.
Rectangle {
    id: pill

    property string text
    property color fill: Theme.statusPillDefault

    radius: height / 2
    color: Theme.underWhite(fill)
    implicitWidth: Math.max(label.implicitWidth + 20, 24)
    implicitHeight: label.implicitHeight + 8

    Label {
        id: label
        anchors.centerIn: parent
        text: pill.text
        color: Theme.textOnPrimary
        font.pixelSize: Theme.smallSize
        font.weight: Font.Medium
    }
}
