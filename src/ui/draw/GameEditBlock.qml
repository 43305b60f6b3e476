import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// A framed block of the game edit form: an icon and a bold name above its fields.
Rectangle {
    id: block

    default property alias content: inner.data
    property string icon
    property string label

    Layout.fillWidth: true
    implicitHeight: inner.implicitHeight + 2 * Theme.spacing
    radius: 10
    color: "transparent"
    border.color: Theme.divider

    ColumnLayout {
        id: inner
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.smallSpacing
        RowLayout {
            spacing: 8
            Icon { name: block.icon; color: Theme.primaryText }
            Label { text: block.label; font.bold: true; font.pixelSize: Theme.largeBodySize }
        }
    }
}
