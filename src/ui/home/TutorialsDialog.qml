import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// Links to the video tutorials; the dialog stays open after a link.
FerovineDialog {
    id: dialog

    property color accent: Theme.primaryText

    signal settingsVideoClicked()
    signal cardsVideoClicked()
    signal gamesVideoClicked()
    signal drawsVideoClicked()

    objectName: "tutorialsDialog"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(480, (parent ? parent.width : 480) - 2 * Theme.largeSpacing)
    padding: Theme.largeSpacing

    header: RowLayout {
        spacing: 12
        Icon {
            Layout.leftMargin: Theme.largeSpacing
            Layout.topMargin: Theme.largeSpacing
            name: "play_circle_filled"
            size: 28
            color: dialog.accent
        }
        Label {
            Layout.topMargin: Theme.largeSpacing
            Layout.fillWidth: true
            text: "Tutoriels vidéo"
            font.pixelSize: 22
            font.bold: true
        }
    }

    component TutorialButton: Button {
        id: tutorial
        property string iconName
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        highlighted: true
        Material.accent: Theme.primaryButton
        contentItem: RowLayout {
            spacing: 12
            Icon { name: tutorial.iconName; size: 22; color: Theme.textOnPrimary }
            Label {
                Layout.fillWidth: true
                text: tutorial.text
                color: Theme.textOnPrimary
                font.pixelSize: 16
                font.weight: Font.Medium
            }
            Icon { name: "play_arrow"; size: 22; color: Theme.textOnPrimary }
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            horizontalAlignment: Text.AlignHCenter
            text: "Suivez ces étapes pour organiser votre loto"
            color: Theme.grey600
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
        TutorialButton {
            objectName: "settingsVideo"
            text: "Réglages"
            iconName: "settings"
            onClicked: dialog.settingsVideoClicked()
        }
        TutorialButton {
            objectName: "cardsVideo"
            text: "Cartons"
            iconName: "grid_4x4"
            onClicked: dialog.cardsVideoClicked()
        }
        TutorialButton {
            objectName: "gamesVideo"
            text: "Parties"
            iconName: "edit_note"
            onClicked: dialog.gamesVideoClicked()
        }
        TutorialButton {
            objectName: "drawsVideo"
            text: "Tirages"
            iconName: "casino"
            onClicked: dialog.drawsVideoClicked()
        }
    }

    footer: DialogButtonBox {
        // Text of the flat buttons: the theme colour, deep enough to read.
        Material.foreground: Theme.primaryText
        alignment: Qt.AlignRight
        padding: Theme.spacing
        Button {
            objectName: "tutorialsClose"
            text: "Fermer"
            flat: true
            Material.foreground: dialog.accent
            onClicked: dialog.close()
        }
    }
}
