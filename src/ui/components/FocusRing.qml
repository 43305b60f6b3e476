import QtQuick
import Ferovine

// The ring drawn around a control while it has the keyboard focus: a ring in
// Theme.focusRing inside a thin one in Theme.focusHalo. The two differ by 9 : 1
// at least, so that one of them stands out 3 : 1 against whatever surrounds the
// control (the page, a dialog, a title bar, a filled button) in both themes.
// Put it inside the control:
//   RoundButton { id: button; ... FocusRing { round: true; active: button.visualFocus } }
// (The window draws the same ring around every other control: FocusHalo.)
Rectangle {
    // A circle around a round control, else a rounded rectangle.
    property bool round: false
    property real gap: 3
    // The control has the keyboard focus (its visualFocus).
    property bool active: false

    // The window's ring leaves alone a control that draws this one.
    objectName: "focusRing"
    anchors.centerIn: parent
    width: parent.width + 2 * gap
    height: parent.height + 2 * gap
    radius: round ? width / 2 : Theme.radius
    color: "transparent"
    border.width: 3
    border.color: Theme.focusRing
    visible: active

    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: parent.radius + 2
        color: "transparent"
        border.width: 2
        border.color: Theme.focusHalo
    }
}
