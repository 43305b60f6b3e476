import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// « Création manuelle d'un carton »: the card's number, its batch and its 27
// cells, each coloured as it is typed (valid for its column or not).
FerovineDialog {
    id: dialog

    property CardGeneratorPageState cardsState
    // The text of the 27 cells, row by row.
    property var cells: []

    function openManual() {
        manualNumber.text = String(cardsState.nextCardNumber())
        manualBatch.text = cardsState.manualBatchName
        const empty = []
        for (let i = 0; i < 27; ++i) empty.push("")
        cells = empty
        cellRepeater.model = 0
        cellRepeater.model = 27
        open()
    }

    objectName: "manualDialog"
    title: "Création manuelle d'un carton"
    cancelText: "Annuler"
    confirmText: "Créer le carton"
    confirmName: "createCardButton"
    onConfirmClicked: {
        if (cardsState.createManualCard(manualNumber.text, manualBatch.text, cells))
            close()
    }

    // 800 pixels of content: the grid's nine columns and the two fields
    // side by side. The dialog sizes itself from this implicit width.
    ColumnLayout {
        implicitWidth: 800
        spacing: Theme.spacing
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            LabelledField {
                id: manualNumber
                fieldName: "manualNumber"
                Layout.fillWidth: true
                label: "Numéro du carton"
                icon: "confirmation_number"
                hint: "Entrez le numéro du carton"
                inputMethodHints: Qt.ImhDigitsOnly
            }
            LabelledField {
                id: manualBatch
                fieldName: "manualBatch"
                Layout.fillWidth: true
                label: "Numéro de lot"
                icon: "inventory_2"
                hint: "Entrez le numéro de lot"
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            text: "Saisissez 15 numéros (5 par ligne)\nRespecter les dizaines par colonne"
            font.pixelSize: Theme.detailSize
        }
        Rectangle {
            Layout.fillWidth: true
            implicitWidth: cellGrid.implicitWidth + 16
            implicitHeight: cellGrid.implicitHeight + 16
            radius: 8
            border.color: Theme.manualGridBorder
            color: "transparent"
            Grid {
                id: cellGrid
                anchors.centerIn: parent
                columns: 9
                spacing: 4
                Repeater {
                    id: cellRepeater
                    model: 27
                    delegate: TextField {
                        id: cell
                        required property int index
                        objectName: "cell_" + index
                        width: 80
                        height: 60
                        maximumLength: 2
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: Theme.titleSize
                        inputMethodHints: Qt.ImhDigitsOnly
                        placeholderText: index % 9 === 0 ? "1-9" : index % 9 === 8 ? "80-90"
                                         : (index % 9) + "0-" + (index % 9) + "9"
                        placeholderTextColor: Theme.fieldHint
                        color: Theme.manualCellText
                        background: Rectangle {
                            radius: 4
                            color: cell.text.length === 0 ? Theme.manualCellEmpty
                                   : dialog.cardsState.isValidNumber(cell.index % 9, cell.text) ? Theme.manualCellValid : Theme.manualCellInvalid
                            border.color: cell.activeFocus ? Theme.primaryText : Theme.manualCellBorder
                        }
                        onTextChanged: dialog.cells[cell.index] = cell.text
                    }
                }
            }
        }
    }
}
