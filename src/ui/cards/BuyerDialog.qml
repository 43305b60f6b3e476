import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// The buyer's form: the sale of the marked cards (« Valider ») or the change
// of a sold card's buyer (`editing`, « Enregistrer »). `entered` holds what was
// validated once it closes, null when it was left.
FerovineDialog {
    id: form

    property CardGeneratorPageState cardsState
    property bool editing: false
    property string nameError
    property string priceError
    property var entered: null
    readonly property alias nameText: nameField.text

    function fill(values) {
        nameField.text = values.name || ""
        phoneField.text = values.phone || ""
        emailField.text = values.email || ""
        priceField.text = values.price || ""
        notesField.text = values.notes || ""
        nameError = ""
        priceError = ""
        entered = null
    }
    function validate() {
        nameError = cardsState.nameError(nameField.text)
        priceError = cardsState.priceError(priceField.text, !form.editing)
        if (nameError.length > 0 || priceError.length > 0)
            return
        entered = { name: nameField.text, phone: phoneField.text, email: emailField.text,
                   notes: notesField.text, price: priceField.text }
        close()
    }

    closePolicy: Popup.CloseOnEscape
    cancelText: "Annuler"
    confirmText: editing ? "Enregistrer" : "Valider"
    confirmName: "buyerConfirm"
    confirmColor: Theme.successButton
    onConfirmClicked: validate()

    ColumnLayout {
        implicitWidth: 480
        spacing: Theme.smallSpacing
        Label { text: "Informations acheteur"; color: Theme.primaryText; font.bold: true; font.pixelSize: Theme.largeBodySize }
        LabelledField {
            id: nameField
            fieldName: "buyerName"
            Layout.fillWidth: true
            label: "Nom / prénom *"
            icon: "person"
            hint: form.editing ? "" : "Jean Dupont"
            error: form.nameError
        }
        LabelledField {
            id: phoneField
            fieldName: "buyerPhone"
            Layout.fillWidth: true
            label: "Téléphone"
            icon: "phone"
            hint: form.editing ? "" : "0123456789"
            inputMethodHints: Qt.ImhDialableCharactersOnly
        }
        LabelledField {
            id: emailField
            fieldName: "buyerEmail"
            Layout.fillWidth: true
            label: "Email"
            icon: "email"
            hint: form.editing ? "" : "jean.dupont@exemple.fr"
            inputMethodHints: Qt.ImhEmailCharactersOnly
        }
        LabelledField {
            id: priceField
            fieldName: "buyerPrice"
            Layout.fillWidth: true
            label: form.editing ? "Prix" : "Prix unitaire"
            icon: "euro"
            hint: form.editing ? "" : "0,00"
            suffix: "€ par carton"
            error: form.priceError
            inputMethodHints: Qt.ImhFormattedNumbersOnly
        }
        Label { text: "Informations complémentaires"; color: Theme.primaryText; font.bold: true; font.pixelSize: Theme.largeBodySize; Layout.topMargin: Theme.smallSpacing }
        Label { text: "Notes"; color: Theme.fieldLabel; font.pixelSize: Theme.smallSize }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.smallSpacing
            Icon { name: "note"; color: Theme.fieldIcon; Layout.alignment: Qt.AlignTop }
            TextArea {
                id: notesField
                objectName: "buyerNotes"
                Accessible.name: "Informations supplémentaires"
                // Tab leaves the notes (it would type a tab in them).
                Keys.onTabPressed: nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Layout.fillWidth: true
                Layout.preferredHeight: 80
                placeholderText: form.editing ? "" : "Informations supplémentaires..."
                placeholderTextColor: Theme.fieldHint
            }
        }
    }
}
