import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// « Création d'un lot de carton »: the batch's name and how many cards to
// generate. The fields belong to the page's state: they keep what was typed.
FerovineDialog {
    id: dialog

    property CardGeneratorPageState cardsState

    objectName: "batchDialog"
    title: "Création d'un lot de carton"
    cancelText: "Annuler"
    confirmText: "Générer"
    confirmName: "generateButton"
    onConfirmClicked: if (dialog.cardsState.generateFromDialog()) dialog.close()

    // The dialog takes its size from the implicit size of its content.
    GridLayout {
        columns: 2
        columnSpacing: Theme.spacing
        rowSpacing: Theme.smallSpacing
        Label { text: "Numéro de lot :" }
        TextField {
            objectName: "batchField"
            Layout.fillWidth: true
            Layout.preferredWidth: 280
            placeholderText: "Ex : 2024-001"
            placeholderTextColor: Theme.fieldHint
            text: dialog.cardsState.batchField
            onTextEdited: dialog.cardsState.batchField = text
        }
        Label { text: "Nombre de cartons :" }
        TextField {
            objectName: "countField"
            Layout.fillWidth: true
            Layout.preferredWidth: 280
            placeholderText: "Entrez un nombre (1 à 10.000)"
            placeholderTextColor: Theme.fieldHint
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            text: dialog.cardsState.countField
            onTextEdited: {
                dialog.cardsState.countField = text
                if (text !== dialog.cardsState.countField) {
                    text = dialog.cardsState.countField
                    cursorPosition = text.length
                }
            }
        }
    }
}
