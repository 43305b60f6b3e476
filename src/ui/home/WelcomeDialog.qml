import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// The welcome shown on the first start. It holds no state: "Fermer" and
// "Ouvrir les préférences" are reported to the dashboard, which answers them;
// closing it any other way (escape, a click outside) reports nothing.
FerovineDialog {
    id: dialog

    property color accent: Theme.primaryText
    property string contactEmail

    signal closeClicked()
    signal openSettingsClicked()

    objectName: "welcomeDialog"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(560, (parent ? parent.width : 560) - 2 * Theme.largeSpacing)
    padding: Theme.largeSpacing
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    header: RowLayout {
        spacing: 12
        Item { Layout.fillWidth: true }
        Icon {
            Layout.topMargin: Theme.largeSpacing
            name: "celebration"
            size: 32
            color: dialog.accent
        }
        Label {
            objectName: "welcomeTitle"
            Layout.topMargin: Theme.largeSpacing
            text: "Bienvenue !"
            font.pixelSize: 24
            font.bold: true
        }
        Item { Layout.fillWidth: true }
    }

    contentItem: ColumnLayout {
        spacing: 14

        Label {
            Layout.fillWidth: true
            text: "Merci d'avoir choisi Ferovine pour organiser le loto de votre association\u00a0!"
            font.pixelSize: 16
            font.weight: Font.Medium
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "welcomeContact"
            Layout.fillWidth: true
            text: "Ferovine est entièrement gratuit. Une question, une idée\u00a0? Écrivez-nous à "
                  + dialog.contactEmail + "."
            font.pixelSize: 15
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: "En utilisant cette application, vous acceptez sa licence et sa politique de "
                  + "confidentialité."
            font.pixelSize: 15
            color: Theme.grey600
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: "Pour commencer, indiquez le nom de votre association et réglez le tirage "
                  + "dans les préférences."
            font.pixelSize: 15
            wrapMode: Text.Wrap
        }
    }

    footer: DialogButtonBox {
        // Text of the flat buttons: the theme colour, deep enough to read.
        Material.foreground: Theme.primaryText
        alignment: Qt.AlignRight
        spacing: Theme.smallSpacing
        padding: Theme.spacing

        Button {
            objectName: "welcomeClose"
            text: "Fermer"
            flat: true
            Material.foreground: dialog.accent
            onClicked: {
                dialog.closeClicked()
                dialog.close()
            }
        }
        Button {
            objectName: "welcomeOpenSettings"
            text: "Ouvrir les préférences"
            highlighted: true
            Material.accent: Theme.primaryButton
            onClicked: {
                dialog.close()
                dialog.openSettingsClicked()
            }
        }
    }
}
