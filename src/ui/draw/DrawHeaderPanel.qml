import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// The panel above the last numbers: the draw title ("Tirage 3 #12"), the
// type of the game and its prizes, white on a horizontal gradient.
Rectangle {
    id: panel

    property var drawState
    property color startColor: Theme.drawDarkBlue
    property color endColor: Theme.drawBlue
    // 1 on the organiser's screen; larger on the public screen.
    property real textScale: 1

    implicitHeight: headerColumn.implicitHeight + 2 * Theme.spacing * textScale
    radius: Theme.radius
    // Not painted (the gradient is), but it names the lighter end, the one
    // the white text must read on.
    color: endColor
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
            Icon { name: "emoji_events"; color: Theme.textOnPrimary; size: 34 * panel.textScale }
            Label {
                objectName: "headerTitle"
                text: panel.drawState ? panel.drawState.headerTitle : ""
                color: Theme.textOnPrimary
                font.pixelSize: Theme.drawTitleSize * panel.textScale
                font.bold: true
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.drawHeaderRule }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10 * panel.textScale
            Icon { name: "videogame_asset"; color: Theme.textOnPrimary; size: 28 * panel.textScale }
            Label {
                objectName: "headerType"
                text: panel.drawState ? panel.drawState.currentType : ""
                color: Theme.textOnPrimary
                font.pixelSize: Theme.drawLineSize * panel.textScale
            }
        }
        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: Theme.drawHeaderRule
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
                Icon { name: "card_giftcard"; color: Theme.textOnPrimary; size: 28 * panel.textScale }
                // A long prize goes to two lines, then gets smaller.
                Label {
                    id: prizeLabel
                    objectName: "headerPrize"
                    Layout.fillWidth: true
                    Layout.maximumWidth: headerColumn.width - 40 * panel.textScale
                    Layout.preferredHeight: Math.min(implicitHeight, 2 * prizeMetrics.height)
                    text: modelData
                    textFormat: Text.PlainText
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.drawLineSize * panel.textScale
                    wrapMode: Text.Wrap
                    fontSizeMode: Text.Fit
                    minimumPixelSize: Math.round(prizeLabel.font.pixelSize * 0.5)
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    FontMetrics {
                        id: prizeMetrics
                        font: prizeLabel.font
                    }
                }
            }
        }
    }
}
