import QtQuick
import QtQuick.Controls
import Ferovine

// A modal question with two answers. Closing it any other way (Escape, a
// click outside) counts as the negative answer.
//
//   dialog.ask("Êtes-vous sûr ?")   then   onAnswered: (yes) => ...
FerovineDialog {
    id: dialog

    property string message
    // The positive answer in red.
    property bool dangerous: false

    // true for the positive answer, false otherwise.
    signal answered(bool yes)

    function ask(text) {
        if (text !== undefined)
            message = text
        open()
    }

    property bool _yes: false

    preferredWidth: 520
    iconColor: Theme.warning
    titleSize: Theme.titleSize
    font.capitalization: Font.MixedCase
    cancelText: "Annuler"
    cancelName: "dialogCancel"
    confirmText: "Confirmer"
    confirmName: "dialogConfirm"
    confirmColor: dangerous ? Theme.dangerButton : Theme.primaryButton

    onAboutToShow: _yes = false
    onClosed: answered(_yes)
    onConfirmClicked: {
        _yes = true
        close()
    }

    contentItem: Label {
        objectName: "dialogMessage"
        text: dialog.message
        wrapMode: Text.Wrap
        font.pixelSize: Theme.largeBodySize
    }
}
