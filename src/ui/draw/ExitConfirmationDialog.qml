import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// "Confirmation de sortie": asked before leaving the draw page while a draw
// is under way. Only "Quitter" leaves; any other way of closing stays.
FerovineDialog {
    id: dialog

    // Not in free-draw mode: the progress is saved and resumed.
    property bool savedProgress: true

    signal quitClicked()

    readonly property color orange: Theme.orangeText

    objectName: "exitDialog"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(520, parent ? parent.width - 2 * Theme.largeSpacing : 520)
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    header: DialogBand {
        icon: "warning"
        title: "Confirmation de sortie"
        tint: Theme.orangeLight
        textColor: dialog.orange
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacing

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: question.implicitHeight + 2 * Theme.spacing
            radius: 10
            color: Theme.orangeLight
            border.color: dialog.orange
            RowLayout {
                id: question
                anchors.fill: parent
                anchors.margins: Theme.spacing
                spacing: 12
                Icon { name: "info"; color: dialog.orange }
                Label {
                    Layout.fillWidth: true
                    text: "Un tirage est en cours, voulez-vous vraiment quitter ?"
                    font.bold: true
                    font.pixelSize: 16
                    wrapMode: Text.Wrap
                }
            }
        }
        Rectangle {
            objectName: "exitSavedProgress"
            visible: dialog.savedProgress
            Layout.fillWidth: true
            implicitHeight: saved.implicitHeight + 2 * Theme.spacing
            radius: 10
            color: Theme.infoLight
            border.color: Theme.info
            RowLayout {
                id: saved
                anchors.fill: parent
                anchors.margins: Theme.spacing
                spacing: 12
                Icon { name: "save"; color: Theme.drawDarkBlue }
                Label {
                    Layout.fillWidth: true
                    text: "La progression sera sauvegardée et reprendra automatiquement"
                    font.italic: true
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    footer: DialogButtonBox {
        // Text of the flat buttons: the theme colour, deep enough to read.
        Material.foreground: Theme.primaryText
        padding: Theme.spacing
        spacing: Theme.smallSpacing
        Button {
            objectName: "exitCancel"
            text: "Annuler"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "exitQuit"
            text: "Quitter"
            Material.background: Theme.dangerButton
            Material.foreground: Theme.textOnPrimary
            onClicked: {
                dialog.close()
                dialog.quitClicked()
            }
        }
    }
}
