import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// "N° tiré (clavier)": a number typed and Enter draws it. A refused entry
// stays, selected, so that the organiser may correct it or type the next
// number over it.
ColumnLayout {
    id: entry

    // LotoPageState
    property var drawState
    // What the last draw said (« Numéro 17 »): the field's description, which
    // a screen reader speaks when it changes while the field has the focus.
    property string announcement

    function focusField() {
        entryField.forceActiveFocus()
    }

    spacing: 4
    Label {
        text: "N° tiré (clavier)"
        color: Theme.grey600
        font.pixelSize: Theme.subtitleSize
    }
    TextField {
        id: entryField
        objectName: "keyboardEntry"
        Accessible.name: "N° tiré (clavier)"
        Accessible.description: entry.announcement.length > 0 ? entry.announcement : placeholderText
        Layout.preferredWidth: 150
        placeholderText: "1-90"
        placeholderTextColor: Theme.fieldHint
        font.pixelSize: Theme.subheadingSize
        leftPadding: 40
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        background: Rectangle {
            radius: 10
            color: "transparent"
            border.width: entryField.activeFocus ? 2 : 1
            border.color: entryField.activeFocus ? Theme.primaryText : Theme.grey600
        }
        Icon {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "tag"
            color: Theme.grey600
        }
        // The field keeps the keyboard by itself; a dialog the draw opens
        // (the winners) takes it, and gives it back when it closes.
        onAccepted: {
            if (entry.drawState.submitKeyboardEntry(text))
                text = ""
            else
                selectAll()
        }
    }
}
