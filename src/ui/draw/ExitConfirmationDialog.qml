import QtQuick
import QtQuick.Controls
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
    preferredWidth: 520
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    headerStyle: FerovineDialog.Band
    icon: "warning"
    title: "Confirmation de sortie"
    bandTint: Theme.orangeLight
    bandTextColor: dialog.orange
    cancelText: "Annuler"
    cancelName: "exitCancel"
    confirmText: "Quitter"
    confirmName: "exitQuit"
    confirmColor: Theme.dangerButton
    onConfirmClicked: {
        dialog.close()
        dialog.quitClicked()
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
                    font.pixelSize: Theme.largeBodySize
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
                    font.pixelSize: Theme.detailSize
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
