import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

Page {
    objectName: "placeholderPage"

    Column {
        anchors.centerIn: parent
        spacing: Theme.spacing

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ferovine"
            font.pixelSize: 56
            font.weight: Font.Bold
            color: Material.primary
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Le loto de votre association, de la préparation au tirage."
            font.pixelSize: 20
            opacity: 0.7
        }
    }
}
