import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// Stands in for a page that this version does not offer yet: its title bar
// with the back arrow, and a short explanation.
Page {
    id: page

    property string pageTitle

    objectName: "notReadyPage"
    header: TitleBar {
        title: page.pageTitle
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.largeSpacing, 560)
        spacing: Theme.spacing

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "construction"
            size: 96
            color: Theme.primary
            opacity: 0.8
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Cette page est en préparation"
            font.pixelSize: 26
            font.bold: true
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Elle sera disponible dans une prochaine version de Ferovine."
            font.pixelSize: 17
            color: Theme.grey600
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "notReadyBack"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacing
            text: "Retour au tableau de bord"
            highlighted: true
            onClicked: LotoAppState.pop()
        }
    }
}
