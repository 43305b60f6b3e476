import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// "Diffuser sur les téléphones": the switch, the port while it is off, and,
// while the phones can connect, the address with its QR code and the network
// it is served on. Compact (short windows): the address on one line with a
// button that shows the QR code and the network in a dialog.
ColumnLayout {
    id: panel

    // PhoneShareState
    property var share
    property bool compact: false
    readonly property bool active: share ? share.active : false
    readonly property bool listening: share ? share.listening : false
    readonly property int phoneCount: share ? share.phoneCount : 0
    readonly property string countText: phoneCount === 0 ? "Aucun téléphone connecté"
        : phoneCount === 1 ? "1 téléphone connecté"
        : phoneCount + " téléphones connectés"

    spacing: 4

    RowLayout {
        spacing: Theme.smallSpacing
        Switch {
            // What a click does, for a screen reader's actions.
            Accessible.onPressAction: { toggle(); toggled() }
            Accessible.onToggleAction: { toggle(); toggled() }
            objectName: "phoneShareSwitch"
            text: "Diffuser sur les téléphones"
            checked: panel.active
            onToggled: panel.share.active = checked
        }
        Label {
            visible: !panel.active
            text: "Port"
            color: Theme.grey600
        }
        TextField {
            objectName: "phoneSharePort"
            Accessible.name: "Port"
            visible: !panel.active
            Layout.preferredWidth: 80
            text: panel.share ? String(panel.share.port) : ""
            inputMethodHints: Qt.ImhDigitsOnly
            validator: IntValidator { bottom: 1; top: 65535 }
            onEditingFinished: panel.share.port = Number(text)
        }
    }
    Label {
        objectName: "phoneShareError"
        visible: text !== ""
        Layout.fillWidth: true
        text: panel.share ? panel.share.error : ""
        color: Theme.danger
        wrapMode: Text.Wrap
    }
    RowLayout {
        visible: panel.listening
        Layout.fillWidth: true
        spacing: Theme.smallSpacing
        Rectangle {
            visible: !panel.compact
            Layout.preferredWidth: 112
            Layout.preferredHeight: 112
            color: Theme.qrBackground
            radius: 6
            Image {
                objectName: "phoneShareQr"
                anchors.fill: parent
                anchors.margins: 8
                source: panel.share ? panel.share.qrSource : ""
                smooth: false
                fillMode: Image.PreserveAspectFit
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                visible: !panel.compact
                Layout.fillWidth: true
                text: "Suivez le tirage sur votre téléphone"
                color: Theme.grey600
                wrapMode: Text.Wrap
            }
            // A row, not a layout: a layout that is hidden when the address
            // arrives keeps the field at no width once shown.
            Row {
                spacing: Theme.smallSpacing
                TextEdit {
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "phoneShareAddress"
                    text: panel.share ? panel.share.address : ""
                    readOnly: true
                    selectByMouse: true
                    color: Theme.primaryText
                    font.pixelSize: Theme.subheadingSize
                    font.bold: true
                }
                ToolButton {
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "phoneShareQrButton"
                    visible: panel.compact
                    Accessible.name: "Afficher le QR code"
                    Accessible.onPressAction: clicked()
                    ToolTip.visible: hovered
                    ToolTip.text: "Afficher le QR code"
                    contentItem: Icon {
                        name: "qr_code"
                        color: Theme.primaryText
                    }
                    onClicked: qrDialog.open()
                }
            }
            Label {
                objectName: "phoneShareNetwork"
                visible: !panel.compact && text !== ""
                Layout.fillWidth: true
                Layout.maximumWidth: 420
                text: panel.share ? panel.share.network : ""
                color: Theme.grey600
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "phoneShareCount"
                text: panel.countText
                color: Theme.grey600
            }
        }
    }

    PhoneShareQrDialog {
        id: qrDialog
        share: panel.share
        countText: panel.countText
    }
}
