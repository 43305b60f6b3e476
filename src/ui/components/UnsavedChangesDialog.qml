import QtQuick
import QtQuick.Controls
import Ferovine

// Asked when a page holding unsaved changes is about to be left:
// « Enregistrer », « Ne pas enregistrer » or « Annuler ». Closing it any other
// way (Escape, a click outside) counts as « Annuler »: the page stays.
//
//   unsaved.ask()   then   onSaveChosen / onDiscardChosen
FerovineDialog {
    id: dialog

    signal saveChosen()
    signal discardChosen()

    function ask() {
        open()
    }

    objectName: "unsavedDialog"
    preferredWidth: 560
    title: "Modifications non enregistrées"
    icon: "warning_amber"
    iconColor: Theme.warning
    cancelText: "Annuler"
    cancelName: "unsavedCancel"
    otherText: "Ne pas enregistrer"
    otherName: "unsavedDiscard"
    confirmText: "Enregistrer"
    confirmName: "unsavedSave"
    confirmColor: Theme.successButton
    onOtherClicked: dialog.discardChosen()
    onConfirmClicked: {
        dialog.close()
        dialog.saveChosen()
    }

    contentItem: Label {
        objectName: "unsavedMessage"
        text: "Les modifications de cet élément n'ont pas été enregistrées. Voulez-vous les enregistrer avant de quitter la page ?"
        wrapMode: Text.Wrap
        font.pixelSize: Theme.largeBodySize
    }
}
