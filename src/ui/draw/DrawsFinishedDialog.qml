import QtQuick
import QtQuick.Controls
import Ferovine

// "Tirages terminés": every planned game was played.
FerovineDialog {
    id: dialog

    signal continueClicked()

    objectName: "drawsFinishedDialog"
    preferredWidth: 520
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    headerStyle: FerovineDialog.Band
    icon: "warning"
    title: "Tirages terminés"
    cancelText: "Annuler"
    cancelName: "finishedCancel"
    confirmText: "Continuer"
    confirmName: "finishedContinue"
    onConfirmClicked: {
        dialog.close()
        dialog.continueClicked()
    }

    contentItem: Label {
        text: "Tous les tirages paramétrés ont été joués. Continuer en tirage libre ?"
        font.pixelSize: Theme.largeBodySize
        wrapMode: Text.Wrap
    }
}
