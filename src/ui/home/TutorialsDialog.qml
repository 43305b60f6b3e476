import QtQuick
import QtQuick.Controls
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
    preferredWidth: 480
    padding: Theme.largeSpacing
    icon: "play_circle_filled"
    iconColor: dialog.accent
    title: "Tutoriels vidéo"
    titleSize: Theme.headingSize
    cancelText: "Fermer"
    cancelName: "tutorialsClose"

    contentItem: ColumnLayout {
        spacing: 12

        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            horizontalAlignment: Text.AlignHCenter
            text: "Suivez ces étapes pour organiser votre loto"
            color: Theme.grey600
            font.pixelSize: Theme.largeBodySize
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
}
