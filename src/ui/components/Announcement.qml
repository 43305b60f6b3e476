import QtQuick

// What a screen reader says at once, wherever its focus is: a notification
// named by the text, shown anew for each message, since readers voice a
// notification as it appears (a change of name alone is not read out).
// Drawn nowhere.
//
//   Announcement { id: voice }
//   voice.say("Numéro 17")
Item {
    // What was said last.
    property string message

    function say(text) {
        visible = false
        message = text
        visible = text.length > 0
    }

    width: 1
    height: 1
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: message
}
