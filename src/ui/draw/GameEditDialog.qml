import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// "Édition de la partie": the number, prize text and type shown for the rest
// of the game. The fields belong to the page: they keep what was typed.
FerovineDialog {
    id: dialog

    // The draw page's state (LotoPageState).
    property var pageState

    objectName: "gameEditDialog"
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    headerStyle: FerovineDialog.Band
    icon: "edit"
    title: "Édition de la partie"
    cancelText: "Annuler"
    cancelName: "editCancel"
    confirmText: "Valider"
    confirmName: "editValidate"
    onConfirmClicked: if (dialog.pageState.validateGameEdit()) dialog.close()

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

            GameEditBlock {
                icon: "tag"
                label: "N° tirage"
                TextField {
                    objectName: "editNumberField"
                    Accessible.name: "N° tirage"
                    Layout.fillWidth: true
                    placeholderText: "Entrer un nombre"
                    placeholderTextColor: Theme.fieldHint
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    text: dialog.pageState ? dialog.pageState.editNumberText : ""
                    onTextEdited: dialog.pageState.editNumberText = text
                }
            }
            GameEditBlock {
                icon: "emoji_events"
                label: "Lot en jeu"
                TextField {
                    objectName: "editPrizeField"
                    Accessible.name: "Lot en jeu"
                    Layout.fillWidth: true
                    placeholderText: "Entrer le lot"
                    placeholderTextColor: Theme.fieldHint
                    text: dialog.pageState ? dialog.pageState.editPrizeText : ""
                    onTextEdited: dialog.pageState.editPrizeText = text
                }
            }
            GameEditBlock {
                icon: "videogame_asset"
                label: "Type de partie"
                ChoiceBox {
                    id: typePicker
                    objectName: "editTypePicker"
                    Accessible.name: "Type de partie"
                    Layout.fillWidth: true
                    model: dialog.pageState ? dialog.pageState.gameTypes : []
                    currentIndex: dialog.pageState ? dialog.pageState.currentTypeIndex : -1
                    onActivated: (index) => dialog.pageState.currentType = model[index]
                }
                RowLayout {
                    visible: typePicker.currentIndex === 3
                    spacing: 8
                    Layout.topMargin: Theme.smallSpacing
                    Icon { name: "edit"; color: Theme.primaryText }
                    Label { text: "Type personnalisé"; font.bold: true; font.pixelSize: Theme.largeBodySize }
                }
                TextField {
                    objectName: "editCustomTypeField"
                    Accessible.name: "Type personnalisé"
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
}
