import QtQuick
import QtQuick.Controls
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
    preferredWidth: 560
    padding: Theme.largeSpacing
    headerStyle: FerovineDialog.Centred
    icon: "celebration"
    iconSize: 32
    iconColor: dialog.accent
    title: "Bienvenue !"
    titleSize: Theme.headlineSize
    cancelText: "Fermer"
    cancelName: "welcomeClose"
    onCancelClicked: dialog.closeClicked()
    confirmText: "Ouvrir les préférences"
    confirmName: "welcomeOpenSettings"
    onConfirmClicked: {
        dialog.close()
        dialog.openSettingsClicked()
    }

    contentItem: ColumnLayout {
        spacing: 14

        Label {
            Layout.fillWidth: true
            text: "Merci d'avoir choisi Ferovine pour organiser le loto de votre association\u00a0!"
            font.pixelSize: Theme.largeBodySize
            font.weight: Font.Medium
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "welcomeContact"
            Layout.fillWidth: true
            text: "Ferovine est entièrement gratuit. Une question, une idée\u00a0? Écrivez-nous à "
                  + dialog.contactEmail + "."
            font.pixelSize: Theme.bodySize
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: "En utilisant cette application, vous acceptez sa licence et sa politique de "
                  + "confidentialité."
            font.pixelSize: Theme.bodySize
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: "Pour commencer, indiquez le nom de votre association et réglez le tirage "
                  + "dans les préférences."
            font.pixelSize: Theme.bodySize
            wrapMode: Text.Wrap
        }
    }
}
