import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// "Édition de la partie": the number, prize text and type shown for the rest
// of the game. The fields belong to the page: they keep what was typed.
FerovineDialog {
    id: dialog

    // The draw page's state (LotoPageState).
    property var pageState

    objectName: "gameEditDialog"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    header: DialogBand {
        icon: "edit"
        title: "Édition de la partie"
    }

    component Block: Rectangle {
        id: block
        default property alias content: inner.data
        property string icon
        property string label
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 2 * Theme.spacing
        radius: 10
        color: "transparent"
        border.color: Theme.divider
        ColumnLayout {
            id: inner
            anchors.fill: parent
            anchors.margins: Theme.spacing
            spacing: Theme.smallSpacing
            RowLayout {
                spacing: 8
                Icon { name: block.icon; color: Theme.primary }
                Label { text: block.label; font.bold: true; font.pixelSize: 16 }
            }
        }
    }

    contentItem: Flickable {
        implicitWidth: 400
        implicitHeight: Math.min(fields.implicitHeight, 460)
        contentHeight: fields.implicitHeight
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: fields
            width: parent.width
            spacing: 16

            Block {
                icon: "tag"
                label: "N° tirage"
                TextField {
                    objectName: "editNumberField"
                    Layout.fillWidth: true
                    placeholderText: "Entrer un nombre"
                    placeholderTextColor: Theme.fieldHint
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    text: dialog.pageState ? dialog.pageState.editNumberText : ""
                    onTextEdited: dialog.pageState.editNumberText = text
                }
            }
            Block {
                icon: "emoji_events"
                label: "Lot en jeu"
                TextField {
                    objectName: "editPrizeField"
                    Layout.fillWidth: true
                    placeholderText: "Entrer le lot"
                    placeholderTextColor: Theme.fieldHint
                    text: dialog.pageState ? dialog.pageState.editPrizeText : ""
                    onTextEdited: dialog.pageState.editPrizeText = text
                }
            }
            Block {
                icon: "videogame_asset"
                label: "Type de partie"
                ComboBox {
                    id: typePicker
                    objectName: "editTypePicker"
                    Layout.fillWidth: true
                    model: dialog.pageState ? dialog.pageState.gameTypes : []
                    currentIndex: dialog.pageState ? dialog.pageState.currentTypeIndex : -1
                    onActivated: (index) => dialog.pageState.currentType = model[index]
                }
                RowLayout {
                    visible: typePicker.currentIndex === 3
                    spacing: 8
                    Layout.topMargin: Theme.smallSpacing
                    Icon { name: "edit"; color: Theme.primary }
                    Label { text: "Type personnalisé"; font.bold: true; font.pixelSize: 16 }
                }
                TextField {
                    objectName: "editCustomTypeField"
                    visible: typePicker.currentIndex === 3
                    Layout.fillWidth: true
                    placeholderText: "Entrer le type"
                    placeholderTextColor: Theme.fieldHint
                    text: dialog.pageState ? dialog.pageState.editCustomTypeText : ""
                    onTextEdited: dialog.pageState.editCustomTypeText = text
                }
            }
        }
    }

    footer: DialogButtonBox {
        // Text of the flat buttons: the theme colour, deep enough to read.
        Material.foreground: Theme.primaryText
        padding: Theme.spacing
        spacing: Theme.smallSpacing
        Button {
            objectName: "editCancel"
            text: "Annuler"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "editValidate"
            text: "Valider"
            Material.background: Theme.primaryButton
            Material.foreground: Theme.textOnPrimary
            onClicked: if (dialog.pageState.validateGameEdit()) dialog.close()
        }
    }
}
