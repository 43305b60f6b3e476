import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// The amber bar shown while a form holds unsaved changes.
Pane {
    id: banner

    signal discardRequested()
    signal saveRequested()

    objectName: "changesBanner"
    padding: 12
    leftPadding: Theme.spacing

    background: Rectangle {
        color: Theme.warningLight
        border.color: Theme.warning
        radius: Theme.smallRadius
    }

    contentItem: RowLayout {
        spacing: 12

        Icon {
            name: "warning"
            color: Theme.warning
        }
        Label {
            text: "Modifications en cours"
            font.bold: true
            font.pixelSize: Theme.bodySize
            Layout.fillWidth: true
        }
        Button {
            Accessible.onPressAction: clicked()
            objectName: "changesDiscard"
            text: "Ignorer"
            flat: true
            onClicked: banner.discardRequested()
        }
        Button {
            Accessible.onPressAction: clicked()
            objectName: "changesSave"
            text: "Sauvegarder"
            highlighted: true
            Material.accent: Theme.success
            leftPadding: 16
            contentItem: Row {
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "save"
                    color: Theme.textOnPrimary
                    size: 20
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Sauvegarder"
                    color: Theme.textOnPrimary
                    font.weight: Font.Medium
                }
            }
            onClicked: banner.saveRequested()
        }
    }
}
