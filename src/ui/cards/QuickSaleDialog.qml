import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// « Vente rapide » at the door: a tariff, or a number of cards at the
// default price; the next cards or planche on sale are proposed, or the
// numbers of the cards handed over are typed; the payment and the buyer
// (optional). Enter records the sale and the form is ready for the next one.
FerovineDialog {
    id: quick

    property CardGeneratorPageState cardsState
    property var tariffs: []
    property var proposal: ({})
    property string payment: "Espèces"
    readonly property int tariffIndex: tariffBox.currentIndex < tariffs.length ? tariffBox.currentIndex : -1

    function openQuick() {
        tariffs = cardsState.doorTariffs()
        tariffBox.currentIndex = 0
        payment = "Espèces"
        reset()
        open()
        tariffBox.forceActiveFocus()
    }
    function reset() {
        countField.text = ""
        numbersField.text = ""
        buyerField.text = ""
        refresh()
    }
    function refresh() {
        proposal = cardsState.doorProposal(tariffIndex, countField.text, numbersField.text)
    }
    function record() {
        if (cardsState.recordDoorSale(tariffIndex, countField.text, numbersField.text, payment, buyerField.text)) {
            reset()
            tariffBox.forceActiveFocus()
        }
    }

    // Adds a scanned card's number to those handed over.
    function addScanned(value) {
        const typed = numbersField.text.trim()
        numbersField.text = typed.length > 0 ? typed + ", " + value : value
        refresh()
        numbersField.field.forceActiveFocus()
    }

    ScannerDialog {
        id: scanner
        resolve: (text) => quick.cardsState.doorScannedCode(text)
        onCardScanned: (value) => quick.addScanned(value)
    }

    objectName: "quickSaleDialog"
    title: "Vente rapide"
    closePolicy: Popup.CloseOnEscape
    cancelText: "Fermer"
    cancelName: "quickSaleClose"
    confirmText: "Enregistrer la vente"
    confirmName: "quickSaleConfirm"
    confirmColor: Theme.successButton
    onConfirmClicked: record()

    ColumnLayout {
        implicitWidth: 480
        spacing: Theme.smallSpacing
        Keys.onReturnPressed: quick.record()
        Keys.onEnterPressed: quick.record()

        Label { text: "Tarif"; color: Theme.fieldLabel; font.pixelSize: Theme.smallSize }
        ChoiceBox {
            id: tariffBox
            objectName: "quickSaleTariff"
            Accessible.name: "Tarif"
            Layout.fillWidth: true
            model: quick.tariffs.map(t => t.text).concat(["Nombre de cartons au prix par défaut"])
            onActivated: quick.refresh()
            // Enter chooses in the open list; on the closed box it records the sale.
            function enter(event) {
                if (popup.visible)
                    event.accepted = false
                else
                    quick.record()
            }
            Keys.onReturnPressed: (event) => tariffBox.enter(event)
            Keys.onEnterPressed: (event) => tariffBox.enter(event)
        }
        LabelledField {
            id: countField
            fieldName: "quickSaleCount"
            Layout.fillWidth: true
            visible: quick.tariffIndex < 0
            label: "Nombre de cartons"
            icon: "grid_on"
            hint: "2"
            inputMethodHints: Qt.ImhDigitsOnly
            onTextEdited: quick.refresh()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.smallSpacing
            LabelledField {
                id: numbersField
                fieldName: "quickSaleNumbers"
                Layout.fillWidth: true
                label: "Numéros des cartons remis (sinon les suivants)"
                icon: "tag"
                hint: "12, 13, 14"
                onTextEdited: quick.refresh()
            }
            // Each card handed over and scanned is added to the numbers.
            ToolButton {
                objectName: "quickSaleScan"
                Layout.alignment: Qt.AlignBottom
                Accessible.name: "Scanner un carton remis"
                Accessible.onPressAction: clicked()
                ToolTip.visible: hovered
                ToolTip.text: "Scanner un carton remis"
                contentItem: Icon { name: "qr_code_scanner"; color: Theme.primaryText }
                onClicked: scanner.open()
            }
        }
        Label {
            objectName: "quickSaleProposal"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: quick.proposal.error ? Theme.errorText : Theme.primaryText
            text: quick.proposal.error ? quick.proposal.error
                                       : "Cartons n° " + quick.proposal.numbers + " · " + quick.proposal.total
                                         + " (" + quick.proposal.shares + ")"
            Accessible.name: text
        }
        Label { text: "Paiement"; color: Theme.fieldLabel; font.pixelSize: Theme.smallSize }
        RowLayout {
            spacing: Theme.smallSpacing
            Repeater {
                model: quick.cardsState ? quick.cardsState.doorPayments() : []
                delegate: RadioButton {
                    id: paymentButton
                    required property string modelData
                    objectName: "quickSalePayment_" + paymentButton.modelData
                    text: paymentButton.modelData
                    checked: quick.payment === paymentButton.modelData
                    Accessible.name: paymentButton.modelData
                    Accessible.onPressAction: clicked()
                    Accessible.onToggleAction: clicked()
                    onClicked: quick.payment = paymentButton.modelData
                    Keys.onReturnPressed: quick.record()
                    Keys.onEnterPressed: quick.record()
                }
            }
        }
        LabelledField {
            id: buyerField
            fieldName: "quickSaleBuyer"
            Layout.fillWidth: true
            label: "Acheteur (facultatif)"
            icon: "person"
            hint: "Jean Dupont"
        }
    }
}
