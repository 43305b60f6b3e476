import QtQuick
import QtQuick.Layouts
import Ferovine

// The right half of the draw page: the game in play, the last three numbers
// with the near wins and the game's winners beside them, the logos, the
// phones' sharing, and the keyboard entry at the bottom left of the round
// buttons. Whatever the window's size, each keeps its place: the balls and
// then the logos give way first, and on short windows the phones' QR code
// goes into a dialog.
Item {
    id: side

    // LotoPageState and PhoneShareState.
    property var drawState
    property var phoneShare
    // What the last draw said, for the keyboard entry's screen reader.
    property string announcement
    // The round buttons over the bottom right corner: the entry keeps left of them.
    property real reservedRight: 0
    property real reservedHeight: 64

    function focusEntry() {
        entry.focusField()
    }

    readonly property real innerWidth: width - 2 * Theme.spacing
    readonly property real winnersWidth: Math.max(280, innerWidth * 0.36)
    // What the balls and the logos share, once every other row has its height.
    readonly property real room: height - 2 * Theme.spacing - headerPanel.height - 2 * 3
        - phones.implicitHeight - Math.max(bottomRow.implicitHeight, reservedHeight) - 6 * column.spacing
    // 1 gives balls of 120, 180 and 240 pixels (590 wide in all).
    readonly property real ballScale: Math.max(0.4, Math.min(1.5,
        (innerWidth - winnersWidth - Theme.spacing) / 590, (room - 40) / 240))
    readonly property real ballsHeight: Math.max(240 * ballScale + 40, 220)
    readonly property real logosHeight: Math.min(200, room - ballsHeight)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.smallSpacing

        DrawHeaderPanel {
            id: headerPanel
            objectName: "headerPanel"
            Layout.fillWidth: true
            drawState: side.drawState
        }

        Rectangle { Layout.fillWidth: true; height: 3; radius: 1; color: Theme.drawSeparator }

        // The last three numbers, and for the organiser the cards that are
        // one number away and those that have won.
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: side.ballsHeight
            spacing: Theme.spacing
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                LastNumbers {
                    objectName: "balls"
                    anchors.centerIn: parent
                    drawState: side.drawState
                    ballScale: side.ballScale
                    color: Theme.drawBlue
                }
            }
            GameWinnersBlock {
                Layout.fillWidth: false
                Layout.preferredWidth: side.winnersWidth
                Layout.fillHeight: true
                Layout.topMargin: Theme.smallSpacing
                Layout.bottomMargin: Theme.smallSpacing
                drawState: side.drawState
            }
        }

        Rectangle { Layout.fillWidth: true; height: 3; radius: 1; color: Theme.drawSeparator }

        // Logos, on tall windows where there is room for them: on a laptop
        // the organiser's information comes first.
        LogosRow {
            objectName: "logosRow"
            visible: side.height >= 900 && side.logosHeight >= 60
            clip: true
            Layout.fillWidth: true
            Layout.preferredHeight: side.logosHeight
            Layout.maximumHeight: side.logosHeight
            logoHeight: side.logosHeight
            drawState: side.drawState
        }

        PhoneSharePanel {
            id: phones
            objectName: "phoneSharePanel"
            Layout.fillWidth: true
            share: side.phoneShare
            compact: side.height < 900
        }

        // The keyboard entry, left of the round buttons.
        RowLayout {
            id: bottomRow
            Layout.fillWidth: true
            Layout.minimumHeight: side.reservedHeight
            Layout.rightMargin: side.reservedRight
            KeyboardEntry {
                id: entry
                Layout.fillWidth: false
                Layout.alignment: Qt.AlignBottom
                drawState: side.drawState
                announcement: side.announcement
            }
            Item { Layout.fillWidth: true }
        }
    }
}
