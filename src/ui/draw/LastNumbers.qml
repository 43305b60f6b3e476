import QtQuick
import Ferovine

// The last three numbers drawn, oldest on the left; the last one is the
// largest and grows in each time it changes.
Row {
    id: row

    property var drawState
    // 1 gives balls of 120, 180 and 240 pixels.
    property real ballScale: 1
    property color color: Theme.drawBlue
    // What the row is drawn on: the older balls are fainter tones of the
    // colour over it, opaque and deep enough for their white number.
    property color backdrop: Theme.dark ? Theme.darkBackground : Theme.lightBackground

    spacing: 25 * ballScale

    NumberBall {
        objectName: "thirdLastBall"
        anchors.verticalCenter: parent.verticalCenter
        number: row.drawState ? row.drawState.thirdLastNumber : 0
        diameter: 120 * row.ballScale
        color: Theme.underWhiteLarge(Theme.blend(row.backdrop, row.color, 0.6))
    }
    NumberBall {
        objectName: "secondLastBall"
        anchors.verticalCenter: parent.verticalCenter
        number: row.drawState ? row.drawState.secondLastNumber : 0
        diameter: 180 * row.ballScale
        color: Theme.underWhiteLarge(Theme.blend(row.backdrop, row.color, 0.8))
    }
    NumberBall {
        objectName: "lastBall"
        anchors.verticalCenter: parent.verticalCenter
        number: row.drawState ? row.drawState.lastNumber : 0
        diameter: 240 * row.ballScale
        color: Theme.underWhiteLarge(row.color)
        animate: true
    }
}
