import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// "Diffuser sur les téléphones": the switch, the port while it is off, and,
// while the phones can connect, the address with its QR code and the network
// it is served on.
ColumnLayout {
    id: panel

    // PhoneShareState
    property var share

    spacing: 4

    RowLayout {
        spacing: Theme.smallSpacing
        Switch {
            // What a click does, for a screen reader's actions.
            Accessible.onPressAction: { toggle(); toggled() }
            Accessible.onToggleAction: { toggle(); toggled() }
            objectName: "phoneShareSwitch"
            text: "Diffuser sur les téléphones"
            checked: panel.share.active
            onToggled: panel.share.active = checked
        }
        Label {
            visible: !panel.share.active
            text: "Port"
            color: Theme.grey600
        }
        TextField {
            objectName: "phoneSharePort"
            Accessible.name: "Port"
            visible: !panel.share.active
            Layout.preferredWidth: 80
            text: String(panel.share.port)
            inputMethodHints: Qt.ImhDigitsOnly
            validator: IntValidator { bottom: 1; top: 65535 }
            onEditingFinished: panel.share.port = Number(text)
        }
    }
    Label {
        objectName: "phoneShareError"
        visible: text !== ""
        Layout.fillWidth: true
        text: panel.share.error
        color: Theme.danger
        wrapMode: Text.Wrap
    }
    RowLayout {
        visible: panel.share.listening
        spacing: Theme.smallSpacing
        Rectangle {
            Layout.preferredWidth: 112
            Layout.preferredHeight: 112
            color: Theme.qrBackground
            radius: 6
            Image {
                objectName: "phoneShareQr"
                anchors.fill: parent
                anchors.margins: 8
                source: panel.share.qrSource
                smooth: false
                fillMode: Image.PreserveAspectFit
            }
        }
        ColumnLayout {
            spacing: 2
            Label {
                text: "Suivez le tirage sur votre téléphone"
                color: Theme.grey600
            }
            TextEdit {
                objectName: "phoneShareAddress"
                text: panel.share.address
                readOnly: true
                selectByMouse: true
                color: Theme.primaryText
                font.pixelSize: Theme.subheadingSize
                font.bold: true
            }
            Label {
                objectName: "phoneShareNetwork"
                visible: text !== ""
                Layout.maximumWidth: 420
                text: panel.share.network
                color: Theme.grey600
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "phoneShareCount"
                text: panel.share.phoneCount === 0 ? "Aucun téléphone connecté"
                    : panel.share.phoneCount === 1 ? "1 téléphone connecté"
                    : panel.share.phoneCount + " téléphones connectés"
                color: Theme.grey600
            }
        }
    }
}
