import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// A modal question with two answers. Closing it any other way (Escape, a
// click outside) counts as the negative answer.
//
//   dialog.ask("Êtes-vous sûr ?")   then   onAnswered: (yes) => ...
FerovineDialog {
    id: dialog

    property string message
    property string icon
    property color iconColor: Theme.warning
    property string confirmText: "Confirmer"
    property string cancelText: "Annuler"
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

    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(520, parent ? parent.width - 2 * Theme.largeSpacing : 520)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    font.capitalization: Font.MixedCase

    onAboutToShow: _yes = false
    onClosed: answered(_yes)

    header: RowLayout {
        spacing: 12
        Icon {
            visible: dialog.icon.length > 0
            Layout.leftMargin: Theme.largeSpacing
            Layout.topMargin: Theme.largeSpacing
            name: dialog.icon
            color: dialog.iconColor
            size: 28
        }
        Label {
            Layout.topMargin: Theme.largeSpacing
            Layout.leftMargin: dialog.icon.length > 0 ? 0 : Theme.largeSpacing
            Layout.rightMargin: Theme.largeSpacing
            Layout.fillWidth: true
            text: dialog.title
            font.pixelSize: Theme.titleSize
            font.bold: true
            elide: Label.ElideRight
        }
    }

    contentItem: Label {
        objectName: "dialogMessage"
        text: dialog.message
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: DialogButtonBox {
        // Text of the flat buttons: the theme colour, deep enough to read.
        Material.foreground: Theme.primaryText
        alignment: Qt.AlignRight
        spacing: Theme.smallSpacing
        padding: Theme.spacing

        Button {
            objectName: "dialogCancel"
            text: dialog.cancelText
            flat: true
            onClicked: {
                dialog._yes = false
                dialog.close()
            }
        }
        Button {
            objectName: "dialogConfirm"
            text: dialog.confirmText
            Material.background: dialog.dangerous ? Theme.dangerButton : Theme.primaryButton
            Material.foreground: Theme.textOnPrimary
            onClicked: {
                dialog._yes = true
                dialog.close()
            }
        }
    }
}
