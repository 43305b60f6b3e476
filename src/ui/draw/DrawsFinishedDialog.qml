import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// "Tirages terminés": every planned game was played.
FerovineDialog {
    id: dialog

    signal continueClicked()

    objectName: "drawsFinishedDialog"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(520, parent ? parent.width - 2 * Theme.largeSpacing : 520)
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    header: DialogBand {
        icon: "warning"
        title: "Tirages terminés"
    }

    contentItem: Label {
        text: "Tous les tirages paramétrés ont été joués. Continuer en tirage libre ?"
        font.pixelSize: 16
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        // Text of the flat buttons: the theme colour, deep enough to read.
        Material.foreground: Theme.primaryText
        padding: Theme.spacing
        spacing: Theme.smallSpacing
        Button {
            objectName: "finishedCancel"
            text: "Annuler"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "finishedContinue"
            text: "Continuer"
            Material.background: Theme.primaryButton
            Material.foreground: Theme.textOnPrimary
            onClicked: {
                dialog.close()
                dialog.continueClicked()
            }
        }
    }
}
