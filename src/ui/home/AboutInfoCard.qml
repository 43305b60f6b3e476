import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// A raised card of the « À propos » dialog: an icon and a title above its lines.
Pane {
    id: infoCard

    property string icon
    property string title
    property color accent: Theme.primaryText
    default property alias content: cardBody.data

    Layout.fillWidth: true
    padding: 20
    Material.elevation: 2
    Material.background: Theme.surface

    ColumnLayout {
        anchors.fill: parent
        spacing: 10
        RowLayout {
            spacing: 10
            Icon { name: infoCard.icon; size: 22; color: infoCard.accent }
            Label { text: infoCard.title; font.pixelSize: Theme.subheadingSize; font.bold: true }
        }
        ColumnLayout {
            id: cardBody
            Layout.fillWidth: true
            spacing: 6
        }
    }
}
