import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// A search field: the hint, a search icon at its start and, while the text is
// not empty, a clear button at its end that empties it.
TextField {
    id: field

    property alias hint: field.placeholderText

    objectName: "searchField"
    leftPadding: 48
    rightPadding: clearButton.visible ? 48 : 16
    selectByMouse: true
    font.pixelSize: Theme.bodySize
    placeholderTextColor: Theme.fieldHint
    Accessible.name: placeholderText.length > 0 ? placeholderText : "Rechercher"

    function clear() {
        text = ""
    }

    Icon {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        color: Theme.grey600
    }

    ToolButton {
        id: clearButton
        Accessible.onPressAction: clicked()
        objectName: "searchClear"
        Accessible.name: "Effacer la recherche"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: field.text.length > 0
        contentItem: Icon {
            name: "clear"
            color: Theme.grey600
        }
        onClicked: {
            field.clear()
            field.forceActiveFocus()
        }
    }
}
