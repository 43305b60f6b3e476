import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// "Vérification d'un carton": pick a card by its number and see whether it
// is among the winners found in the game in play.
Dialog {
    id: dialog

    // {text, value} per card, sorted by number.
    property var cards: []
    // Answers the verdict for an entry's value.
    property var check: function(value) { return false }

    property bool chosen: false
    property bool winning: false

    objectName: "checkerDialog"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 400
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: {
        chosen = false
        winning = false
        picker.currentIndex = -1
    }

    header: DialogBand {
        icon: "how_to_reg"
        title: "Vérification d'un carton"
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacing

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: box.implicitHeight + 2 * Theme.spacing
            radius: 10
            color: "transparent"
            border.color: Theme.dark ? "#3a3b40" : "#e0e0e0"

            ColumnLayout {
                id: box
                anchors.fill: parent
                anchors.margins: Theme.spacing
                spacing: Theme.smallSpacing
                RowLayout {
                    spacing: 8
                    Icon { name: "confirmation_number"; color: Theme.primary }
                    Label { text: "Numéro du carton"; font.bold: true; font.pixelSize: 16 }
                }
                ComboBox {
                    id: picker
                    objectName: "checkerPicker"
                    Layout.fillWidth: true
                    model: dialog.cards
                    textRole: "text"
                    valueRole: "value"
                    displayText: currentIndex < 0 ? "Sélectionnez un carton" : currentText
                    onActivated: {
                        dialog.chosen = true
                        dialog.winning = dialog.check(currentValue)
                    }
                }
            }
        }

        Rectangle {
            objectName: "checkerVerdict"
            visible: dialog.chosen
            Layout.fillWidth: true
            implicitHeight: 64
            radius: 10
            color: dialog.winning ? "#e8f5e9" : "#ffebee"
            border.color: dialog.winning ? "#43a047" : "#e53935"
            RowLayout {
                anchors.centerIn: parent
                spacing: 12
                Icon {
                    name: dialog.winning ? "emoji_events" : "sentiment_dissatisfied"
                    color: dialog.winning ? "#fb8c00" : "#9e9e9e"
                    size: 32
                }
                Label {
                    objectName: "checkerVerdictText"
                    text: dialog.winning ? "Carton gagnant !" : "Carton non gagnant"
                    color: dialog.winning ? "#1b5e20" : "#b71c1c"
                    font.bold: true
                    font.pixelSize: 18
                }
            }
        }
    }

    footer: DialogButtonBox {
        padding: Theme.spacing
        Button {
            text: "Fermer"
            flat: true
            onClicked: dialog.close()
        }
    }
}
