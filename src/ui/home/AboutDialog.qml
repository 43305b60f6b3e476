import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// "À propos": who makes the program, its legal pages and the credits.
FerovineDialog {
    id: dialog

    property color accent: Theme.primaryText

    signal websiteClicked()
    signal contactClicked()
    signal privacyClicked()
    signal licenceClicked()

    objectName: "aboutDialog"
    preferredWidth: 600
    padding: Theme.largeSpacing
    headerStyle: FerovineDialog.Centred
    icon: "info"
    iconColor: dialog.accent
    title: "À propos"
    titleSize: Theme.headingSize
    cancelText: "Fermer"
    cancelName: "aboutClose"

    contentItem: ScrollView {
        id: scroller
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth
            spacing: Theme.spacing

            AboutInfoCard {
                icon: "code"
                title: "Développeur"
                Label {
                    Layout.fillWidth: true
                    text: "L'équipe Ferovine, bénévoles au service des associations"
                    font.pixelSize: Theme.bodySize
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    spacing: Theme.smallSpacing
                    AboutLinkButton {
                        objectName: "websiteButton"
                        text: "Site web"
                        onClicked: dialog.websiteClicked()
                    }
                    AboutLinkButton {
                        objectName: "contactButton"
                        text: "Nous écrire"
                        onClicked: dialog.contactClicked()
                    }
                }
            }
            AboutInfoCard {
                icon: "policy"
                title: "Mentions légales"
                RowLayout {
                    spacing: Theme.smallSpacing
                    AboutLinkButton {
                        objectName: "privacyButton"
                        text: "Politique de confidentialité"
                        onClicked: dialog.privacyClicked()
                    }
                    AboutLinkButton {
                        objectName: "licenceButton"
                        text: "Licence"
                        onClicked: dialog.licenceClicked()
                    }
                }
            }
            AboutInfoCard {
                icon: "attribution"
                title: "Crédits"
                Repeater {
                    model: [
                        "Icône, fond d'écran et illustrations : l'équipe Ferovine",
                        "Icônes : Material Icons, Google (licence Apache 2.0)",
                        "Police de caractères : Roboto, Google (licence Apache 2.0)"
                    ]
                    delegate: Label {
                        required property string modelData
                        Layout.fillWidth: true
                        text: "• " + modelData
                        font.pixelSize: Theme.detailSize
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
