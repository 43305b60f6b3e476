import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// The confirmation asked before every deletion: "Attention", the question,
// "Oui" in red and "Non". Closing it any other way counts as "Non".
//
//   warning.ask("Voulez-vous supprimer ce lot ?")   then   onAnswered: (yes) => ...
Dialog {
    id: dialog

    property string question

    // true for "Oui", false for "Non" or any other way of closing.
    signal answered(bool yes)

    function ask(text) {
        question = text
        open()
    }

    property bool _yes: false

    title: "Attention"
    modal: true
    anchors.centerIn: parent
    width: Math.min(480, parent ? parent.width - 2 * Theme.largeSpacing : 480)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: _yes = false
    onClosed: answered(_yes)

    header: RowLayout {
        spacing: 12
        Icon {
            Layout.leftMargin: Theme.largeSpacing
            Layout.topMargin: Theme.largeSpacing
            name: "warning_amber"
            color: Theme.warning
            size: 28
        }
        Label {
            Layout.topMargin: Theme.largeSpacing
            Layout.fillWidth: true
            text: dialog.title
            font.pixelSize: Theme.titleSize
            font.bold: true
        }
    }

    contentItem: Label {
        objectName: "warningQuestion"
        text: dialog.question
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        spacing: Theme.smallSpacing
        padding: Theme.spacing

        Button {
            objectName: "warningNo"
            text: "Non"
            flat: true
            onClicked: {
                dialog._yes = false
                dialog.close()
            }
        }
        Button {
            objectName: "warningYes"
            text: "Oui"
            highlighted: true
            Material.accent: Theme.danger
            onClicked: {
                dialog._yes = true
                dialog.close()
            }
        }
    }
}
