import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// The QR code of the phones' address, large, with the address, the network
// it is served on and the phones connected: what the compact line of the
// draw page does not show.
FerovineDialog {
    id: dialog

    // PhoneShareState
    property var share
    property string countText

    objectName: "phoneShareQrDialog"
    title: "Suivez le tirage sur votre téléphone"
    icon: "qr_code"
    headerStyle: FerovineDialog.Centred
    cancelText: "Fermer"
    cancelName: "phoneShareQrClose"

    contentItem: ColumnLayout {
        spacing: Theme.smallSpacing
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            readonly property real side: Math.min(320, dialog._roomHeight - 240)
            Layout.preferredWidth: side
            Layout.preferredHeight: side
            color: Theme.qrBackground
            radius: 6
            Image {
                objectName: "phoneShareDialogQr"
                anchors.fill: parent
                anchors.margins: 12
                source: dialog.share ? dialog.share.qrSource : ""
                smooth: false
                fillMode: Image.PreserveAspectFit
            }
        }
        TextEdit {
            objectName: "phoneShareDialogAddress"
            Layout.alignment: Qt.AlignHCenter
            text: dialog.share ? dialog.share.address : ""
            readOnly: true
            selectByMouse: true
            color: Theme.primaryText
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
        Label {
            objectName: "phoneShareDialogNetwork"
            visible: text !== ""
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 480
            horizontalAlignment: Text.AlignHCenter
            text: dialog.share ? dialog.share.network : ""
            color: Theme.grey600
            wrapMode: Text.Wrap
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: dialog.countText
            color: Theme.grey600
        }
    }
}
