import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// The panel above the last numbers: the draw title ("Tirage 3 #12"), the
// type of the game and its prizes, white on a horizontal gradient.
Rectangle {
    id: panel

    property var drawState
    property color startColor: "#0d47a1"
    property color endColor: "#2196f3"
    // 1 on the organiser's screen; larger on the public screen.
    property real textScale: 1

    implicitHeight: headerColumn.implicitHeight + 2 * Theme.spacing * textScale
    radius: Theme.radius
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: panel.startColor }
        GradientStop { position: 1.0; color: panel.endColor }
    }

    ColumnLayout {
        id: headerColumn
        anchors.fill: parent
        anchors.margins: Theme.spacing * panel.textScale
        spacing: 6 * panel.textScale

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10 * panel.textScale
            Icon { name: "emoji_events"; color: "white"; size: 34 * panel.textScale }
            Label {
                objectName: "headerTitle"
                text: panel.drawState ? panel.drawState.headerTitle : ""
                color: "white"
                font.pixelSize: 30 * panel.textScale
                font.bold: true
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(1, 1, 1, 0.4) }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10 * panel.textScale
            Icon { name: "videogame_asset"; color: "white"; size: 28 * panel.textScale }
            Label {
                objectName: "headerType"
                text: panel.drawState ? panel.drawState.currentType : ""
                color: "white"
                font.pixelSize: 25 * panel.textScale
            }
        }
        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: Qt.rgba(1, 1, 1, 0.4)
            visible: prizeLines.count > 0
        }
        Repeater {
            id: prizeLines
            objectName: "headerPrizes"
            model: panel.drawState ? panel.drawState.headerPrizes : []
            delegate: RowLayout {
                required property string modelData
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: headerColumn.width
                spacing: 10 * panel.textScale
                Icon { name: "card_giftcard"; color: "white"; size: 28 * panel.textScale }
                Label {
                    Layout.fillWidth: true
                    Layout.maximumWidth: headerColumn.width - 40 * panel.textScale
                    text: modelData
                    color: "white"
                    font.pixelSize: 25 * panel.textScale
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
