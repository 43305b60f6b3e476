import QtQuick

// What a screen reader says after each draw (« Numéro 17 », « Numéro 17.
// Carton gagnant : n° 5 » when the number makes cards win): a notification
// named by its text, shown anew for each announcement, since readers voice a
// notification as it appears (a change of name alone is not read out).
// Drawn nowhere.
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
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: message

    function _say(text) {
        visible = false
        message = text
        visible = text.length > 0
    }

    function _announce() {
        if (!drawState)
            return
        const winners = drawState.gameWinners || []
        if (winners.length < _winnersSaid)
            _winnersSaid = 0 // a new game, or an undo
        const fresh = winners.slice(_winnersSaid).map(w => "n° " + w.number)
        _winnersSaid = winners.length
        if (drawState.drawnCount === 0 || drawState.lastNumber <= 0) {
            _say("")
            return
        }
        let text = "Numéro " + drawState.lastNumber
        if (fresh.length > 0)
            text += ". " + (fresh.length > 1 ? "Cartons gagnants : " : "Carton gagnant : ") + fresh.join(", ")
        _say(text)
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
