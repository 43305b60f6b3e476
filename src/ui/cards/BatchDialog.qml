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

    // The count field follows the limit of the kind chosen.
    function choose(size) {
        dialog.cardsState.batchPlanche = size
        countField.text = dialog.cardsState.countField
    }

    // The dialog takes its size from the implicit size of its content.
    GridLayout {
        columns: 2
        columnSpacing: Theme.spacing
        rowSpacing: Theme.smallSpacing
        // Cards, or planches of six or three cards.
        ColumnLayout {
            Layout.columnSpan: 2
            spacing: 0
            RadioButton {
                Accessible.onPressAction: if (!checked) { toggle(); toggled() }
                Accessible.onToggleAction: if (!checked) { toggle(); toggled() }
                objectName: "batchKind_0"
                text: dialog.cardsState.batchKinds[0].text
                checked: dialog.cardsState.batchPlanche === 0
                onToggled: dialog.choose(0)
            }
            RadioButton {
                Accessible.onPressAction: if (!checked) { toggle(); toggled() }
                Accessible.onToggleAction: if (!checked) { toggle(); toggled() }
                objectName: "batchKind_6"
                text: dialog.cardsState.batchKinds[1].text
                checked: dialog.cardsState.batchPlanche === 6
                onToggled: dialog.choose(6)
            }
            RadioButton {
                Accessible.onPressAction: if (!checked) { toggle(); toggled() }
                Accessible.onToggleAction: if (!checked) { toggle(); toggled() }
                objectName: "batchKind_3"
                text: dialog.cardsState.batchKinds[2].text
                checked: dialog.cardsState.batchPlanche === 3
                onToggled: dialog.choose(3)
            }
        }
        Label { text: "Numéro de lot :" }
        TextField {
            objectName: "batchField"
            Accessible.name: "Numéro de lot"
            Layout.fillWidth: true
            Layout.preferredWidth: 280
            placeholderText: "Ex : 2024-001"
            placeholderTextColor: Theme.fieldHint
            text: dialog.cardsState.batchField
            onTextEdited: dialog.cardsState.batchField = text
        }
        Label { text: dialog.cardsState.countLabel }
        TextField {
            id: countField
            objectName: "countField"
            Accessible.name: dialog.cardsState.countLabel.replace(/ *:$/, "")
            Layout.fillWidth: true
            Layout.preferredWidth: 280
            placeholderText: dialog.cardsState.countHint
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
