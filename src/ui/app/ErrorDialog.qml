import QtQuick
import QtQuick.Controls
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

    // Made when the first message comes.
    LazyDialog {
        id: dialog
        dialog: Component {
            FerovineDialog {
                objectName: "errorDialog"
                preferredWidth: 480
                title: "Erreur"
                closePolicy: Popup.CloseOnEscape
                cancelText: "OK"
                cancelName: "errorDialogOk"

                onClosed: ErrorDialogs.dismiss()

                contentItem: Label {
                    objectName: "errorDialogMessage"
                    text: ErrorDialogs.message
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.largeBodySize
                }
            }
        }
    }
}
