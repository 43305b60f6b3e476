import QtQuick
import Ferovine

// What a screen reader says after each draw: « Numéro 17 », « Numéro 17.
// Carton gagnant : n° 5 » when the number makes cards win.
Announcement {
    id: announcer

    // The draw page's state (lastNumber, drawnCount, gameWinners).
    property var drawState
    // How many winners of the game had been announced.
    property int _winnersSaid: 0

    function _announce() {
        if (!drawState)
            return
        const winners = drawState.gameWinners || []
        if (winners.length < _winnersSaid)
            _winnersSaid = 0 // a new game, or an undo
        const fresh = winners.slice(_winnersSaid).map(w => "n° " + w.number)
        _winnersSaid = winners.length
        if (drawState.drawnCount === 0 || drawState.lastNumber <= 0) {
            say("")
            return
        }
        let text = "Numéro " + drawState.lastNumber
        if (fresh.length > 0)
            text += ". " + (fresh.length > 1 ? "Cartons gagnants : " : "Carton gagnant : ") + fresh.join(", ")
        say(text)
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
