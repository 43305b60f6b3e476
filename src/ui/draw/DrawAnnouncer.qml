import QtQuick

// What a screen reader says after each draw: a status whose accessible name
// changes, politely read out (« Numéro 17 », « Numéro 17. Carton gagnant :
// n° 5 » when the number makes cards win). Drawn nowhere.
Item {
    id: announcer

    // The draw page's state (lastNumber, drawnCount, gameWinners).
    property var drawState
    // What was said last.
    property string message
    // How many winners of the game had been announced.
    property int _winnersSaid: 0

    width: 1
    height: 1
    Accessible.role: Accessible.StatusBar
    Accessible.name: message

    function _announce() {
        if (!drawState)
            return
        const winners = drawState.gameWinners || []
        if (winners.length < _winnersSaid)
            _winnersSaid = 0 // a new game, or an undo
        const fresh = winners.slice(_winnersSaid).map(w => "n° " + w.number)
        _winnersSaid = winners.length
        if (drawState.drawnCount === 0 || drawState.lastNumber <= 0) {
            message = ""
            return
        }
        let text = "Numéro " + drawState.lastNumber
        if (fresh.length > 0)
            text += ". " + (fresh.length > 1 ? "Cartons gagnants : " : "Carton gagnant : ") + fresh.join(", ")
        message = text
    }

    // Once per event loop turn: a draw and its winners make one announcement.
    Timer {
        id: soon
        interval: 0
        onTriggered: announcer._announce()
    }
    Connections {
        target: announcer.drawState
        function onDrawChanged() { soon.restart() }
        function onGameWinnersChanged() { soon.restart() }
    }
}
