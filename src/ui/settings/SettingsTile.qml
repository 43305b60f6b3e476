import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// One setting: a leading icon, the title and its subtitle, what the setting
// shows below them (`below`), then its controls at the right (the default
// content).
Control {
    id: tile

    property string icon
    property string title
    property string subtitle
    property color iconColor: Theme.grey600
    property color titleColor: Material.foreground
    property color subtitleColor: Theme.grey600
    property bool boldTitle: false
    default property alias trailing: trailingRow.data
    property alias below: belowColumn.data

    Layout.fillWidth: true
    leftPadding: 20
    rightPadding: 20
    topPadding: 14
    bottomPadding: 14

    contentItem: RowLayout {
        spacing: 20
        Icon {
            name: tile.icon
            color: tile.iconColor
            // Beside the title when the tile carries more below it.
            Layout.alignment: belowColumn.visible ? Qt.AlignTop : Qt.AlignVCenter
            Layout.topMargin: belowColumn.visible ? 2 : 0
        }
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            Label {
                text: tile.title
                font.pixelSize: Theme.largeBodySize
                font.bold: tile.boldTitle
                color: tile.titleColor
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                visible: tile.subtitle.length > 0
                text: tile.subtitle
                font.pixelSize: Theme.subtitleSize
                color: tile.subtitleColor
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            ColumnLayout {
                id: belowColumn
                spacing: 8
                visible: children.length > 0
                Layout.topMargin: 4
            }
        }
        RowLayout {
            id: trailingRow
            spacing: Theme.smallSpacing
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
