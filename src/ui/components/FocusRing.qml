import QtQuick
import Ferovine

// The ring drawn around a control while it has the keyboard focus (3 : 1 at
// least against the page in both themes). Put it inside the control:
//   RoundButton { id: button; ... FocusRing { round: true; active: button.visualFocus } }
Rectangle {
    // A circle around a round control, else a rounded rectangle.
    property bool round: false
    property real gap: 3
    // The control has the keyboard focus (its visualFocus).
    property bool active: false

    anchors.centerIn: parent
    width: parent.width + 2 * gap
    height: parent.height + 2 * gap
    radius: round ? width / 2 : Theme.radius
    color: "transparent"
    border.width: 3
    border.color: Theme.focusRing
    visible: active
}
