import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// The start-up error dialog: "Erreur", the message and "OK", over whatever
// page is shown. The messages come from ErrorDialogs, one at a time.
Item {
    id: host
    objectName: "errorDialogHost"
    width: 0
    height: 0

    Component.onCompleted: {
        ErrorDialogs.attach(host)
        if (ErrorDialogs.active)
            dialog.open()
    }

    Connections {
        target: ErrorDialogs
        function onCurrentChanged() {
            if (ErrorDialogs.active)
                dialog.open()
        }
    }

    FerovineDialog {
        id: dialog
        objectName: "errorDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(480, parent ? parent.width - 2 * Theme.largeSpacing : 480)
        modal: true
        title: "Erreur"
        closePolicy: Popup.CloseOnEscape

        onClosed: ErrorDialogs.dismiss()

        contentItem: Label {
            objectName: "errorDialogMessage"
            text: ErrorDialogs.message
            wrapMode: Text.Wrap
            font.pixelSize: 16
        }

        footer: DialogButtonBox {
            // Text of the flat buttons: the theme colour, deep enough to read.
            Material.foreground: Theme.primaryText
            alignment: Qt.AlignRight
            padding: Theme.spacing

            Button {
                objectName: "errorDialogOk"
                text: "OK"
                flat: true
                onClicked: dialog.close()
            }
        }
    }
}
