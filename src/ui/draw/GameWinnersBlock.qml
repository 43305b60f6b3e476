import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// For the organiser only, beside the last numbers: the sold cards one number
// away from winning, then the winners of the game in play as they are found
// (card number, and the buyer's name as the draw state writes it). The list
// scrolls inside itself when it is long.
ColumnLayout {
    id: block

    // LotoPageState
    property var drawState

    objectName: "gameWinnersBlock"
    readonly property bool near: drawState ? drawState.nearWinCount > 0 : false
    spacing: 4

    Label {
        objectName: "nearWins"
        Layout.fillWidth: true
        visible: text.length > 0
        text: block.drawState ? block.drawState.nearWinText : ""
        color: block.near ? Theme.drawOrangeText : Theme.grey600
        font.pixelSize: Theme.subheadingSize
        font.bold: block.near
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "gameWinnersTitle"
        Layout.fillWidth: true
        text: "Carton(s) gagnant(s)"
        color: Theme.drawOrangeText
        font.pixelSize: Theme.subheadingSize
        font.bold: true
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "gameWinnersNone"
        Layout.fillWidth: true
        visible: winnersList.count === 0
        text: "Aucun pour l'instant"
        color: Theme.grey600
        font.pixelSize: Theme.bodySize
        wrapMode: Text.Wrap
    }
    ListView {
        id: winnersList
        objectName: "gameWinners"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 40
        clip: true
        model: block.drawState ? block.drawState.gameWinners : []
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        onCountChanged: positionViewAtEnd()
        delegate: Label {
            required property var modelData
            objectName: "gameWinner_" + modelData.number
            width: ListView.view.width
            text: modelData.line
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.bodySize
            topPadding: 2
            bottomPadding: 2
        }
    }
}
