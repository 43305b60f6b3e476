import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(600, (parent ? parent.width : 600) - 2 * Theme.largeSpacing)
    height: Math.min(implicitHeight, (parent ? parent.height : 700) - 2 * Theme.largeSpacing)
    padding: Theme.largeSpacing

    header: RowLayout {
        spacing: 12
        Item { Layout.fillWidth: true }
        Icon {
            Layout.topMargin: Theme.largeSpacing
            name: "info"
            size: 28
            color: dialog.accent
        }
        Label {
            Layout.topMargin: Theme.largeSpacing
            text: "À propos"
            font.pixelSize: 22
            font.bold: true
        }
        Item { Layout.fillWidth: true }
    }

    component InfoCard: Pane {
        id: infoCard
        property string icon
        property string title
        default property alias content: cardBody.data
        Layout.fillWidth: true
        padding: 20
        Material.elevation: 2
        Material.background: Theme.surface
        ColumnLayout {
            anchors.fill: parent
            spacing: 10
            RowLayout {
                spacing: 10
                Icon { name: infoCard.icon; size: 22; color: dialog.accent }
                Label { text: infoCard.title; font.pixelSize: 18; font.bold: true }
            }
            ColumnLayout {
                id: cardBody
                Layout.fillWidth: true
                spacing: 6
            }
        }
    }

    component LinkButton: Button {
        flat: true
        Material.foreground: dialog.accent
        leftPadding: 8
        rightPadding: 8
    }

    contentItem: ScrollView {
        id: scroller
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth
            spacing: Theme.spacing

            InfoCard {
                icon: "code"
                title: "Développeur"
                Label {
                    Layout.fillWidth: true
                    text: "L'équipe Ferovine, bénévoles au service des associations"
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    spacing: Theme.smallSpacing
                    LinkButton {
                        objectName: "websiteButton"
                        text: "Site web"
                        onClicked: dialog.websiteClicked()
                    }
                    LinkButton {
                        objectName: "contactButton"
                        text: "Nous écrire"
                        onClicked: dialog.contactClicked()
                    }
                }
            }
            InfoCard {
                icon: "policy"
                title: "Mentions légales"
                RowLayout {
                    spacing: Theme.smallSpacing
                    LinkButton {
                        objectName: "privacyButton"
                        text: "Politique de confidentialité"
                        onClicked: dialog.privacyClicked()
                    }
                    LinkButton {
                        objectName: "licenceButton"
                        text: "Licence"
                        onClicked: dialog.licenceClicked()
                    }
                }
            }
            InfoCard {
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
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        // Text of the flat buttons: the theme colour, deep enough to read.
        Material.foreground: Theme.primaryText
        alignment: Qt.AlignRight
        padding: Theme.spacing
        Button {
            objectName: "aboutClose"
            text: "Fermer"
            flat: true
            Material.foreground: dialog.accent
            onClicked: dialog.close()
        }
    }
}
