import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// A text field that keeps its name: the name above it, an icon at its start,
// the hint inside it while it is empty, an optional unit after it and an
// error message under it. The field itself carries `fieldName` as its
// objectName, for the tests.
ColumnLayout {
    id: root

    property string label
    property string hint
    property string icon
    property string suffix
    property string error
    property string fieldName
    property alias text: field.text
    property alias field: field
    property alias inputMethodHints: field.inputMethodHints
    property alias validator: field.validator
    property alias maximumLength: field.maximumLength

    signal textEdited()

    spacing: 2

    Label {
        objectName: root.fieldName.length > 0 ? root.fieldName + "Label" : ""
        text: root.label
        visible: root.label.length > 0
        color: field.activeFocus ? Theme.primaryText : Theme.fieldLabel
        font.pixelSize: Theme.smallSize
        font.bold: field.activeFocus
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.smallSpacing
        Icon {
            visible: root.icon.length > 0
            name: root.icon
            color: field.activeFocus ? Theme.primaryText : Theme.fieldIcon
        }
        TextField {
            id: field
            objectName: root.fieldName
            Layout.fillWidth: true
            placeholderText: root.hint
            placeholderTextColor: Theme.fieldHint
            // Named by its visible label (its hint when it has none).
            Accessible.name: root.label.length > 0 ? root.label : root.hint
            Accessible.description: root.error.length > 0 ? root.error : root.hint
            onTextEdited: root.textEdited()
        }
        Label {
            visible: root.suffix.length > 0
            text: root.suffix
            color: Theme.fieldLabel
        }
    }
    Label {
        visible: root.error.length > 0
        text: root.error
        color: Theme.errorText
        font.pixelSize: Theme.smallSize
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }
}
