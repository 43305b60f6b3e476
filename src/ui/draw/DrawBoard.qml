import QtQuick
import Ferovine

// The board of the 90 numbers, ten to a row, drawn from the draw state's
// board model: each cell turns to the drawn colour when its number falls.
Grid {
    id: board

    // The draw page's state (LotoPageState).
    property var drawState
    property real cellSize: 60
    property real fontSize: cellSize * 0.45
    property color frontColor: Theme.drawBlue
    // Clicks draw a number (the organiser's board only).
    property bool interactive: true

    signal cellClicked(int number)

    columns: 10
    spacing: Math.max(3, cellSize / 12)

    Repeater {
        model: board.drawState ? board.drawState.board : null
        delegate: BoardCell {
            // The roles reach the cell's own properties through the model.
            required property var model
            number: model.number
            turned: model.turned
            drawn: model.drawn
            // An undone number rests turned over but looks like one never
            // drawn: the board's own undrawn colour on both faces.
            backColor: model.drawn ? model.cellColor : board.frontColor
            objectName: "cell_" + number
            width: board.cellSize
            height: board.cellSize
            frontColor: board.frontColor
            fontSize: board.fontSize
            clickable: board.interactive
            onClicked: board.cellClicked(number)
        }
    }
}
