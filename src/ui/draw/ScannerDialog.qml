import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Ferovine

// "Scanner un carton": the camera's picture; a printed card's code held in
// front of it opens the checker on that card. A code that is not one of
// ours, or a card that is not in the box, is said under the picture and the
// scan goes on. The camera runs only while the dialog is open.
FerovineDialog {
    id: dialog

    // Answers what a code read says (LotoPageState.scannedCode).
    property var resolve: function(text) { return ({ status: "unreadable" }) }
    // The last message shown under the picture; empty while aiming.
    property string message
    readonly property alias scanner: cardScanner

    // A card of the box was read: its number as the checker lists it.
    signal cardScanned(string value)

    objectName: "scannerDialog"
    preferredWidth: 640
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    headerStyle: FerovineDialog.Band
    icon: "qr_code_scanner"
    title: "Scanner un carton"
    cancelText: "Fermer"
    cancelName: "scannerClose"

    onAboutToShow: {
        message = ""
        cardScanner.start()
    }
    onClosed: cardScanner.stop()

    CardScanner {
        id: cardScanner
        objectName: "cardScanner"
        videoSink: output.videoSink
        onCodeRead: (text) => {
            // A frame read after the dialog closed opens nothing.
            if (!dialog.visible)
                return
            const answer = dialog.resolve(text)
            if (answer.status === "card") {
                dialog.close()
                dialog.cardScanned(answer.value)
            } else if (answer.status !== "unreadable") {
                dialog.message = answer.message
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacing

        ChoiceBox {
            objectName: "scannerCameraChoice"
            Accessible.name: "Caméra"
            visible: cardScanner.cameraNames.length > 1
            Layout.fillWidth: true
            model: cardScanner.cameraNames
            currentIndex: cardScanner.cameraIndex
            onActivated: (index) => cardScanner.cameraIndex = index
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: width * 3 / 4
            radius: 10
            color: Theme.publicScreenBackground
            clip: true
            VideoOutput {
                id: output
                objectName: "scannerVideo"
                anchors.fill: parent
                anchors.margins: 2
                fillMode: VideoOutput.PreserveAspectFit
            }
            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 2 * Theme.largeSpacing
                visible: cardScanner.cameraError.length > 0
                spacing: Theme.spacing
                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "no_photography"
                    size: 56
                    color: Theme.textOnPrimary
                }
                Label {
                    objectName: "scannerCameraError"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: cardScanner.cameraError
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.subheadingSize
                    font.bold: true
                }
            }
        }

        Label {
            objectName: "scannerMessage"
            // Without a camera there is nothing to aim at: the picture says why.
            visible: dialog.message.length > 0 || cardScanner.cameraError.length === 0
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.message.length > 0 ? dialog.message
                                            : "Présentez le code du carton devant la caméra"
            color: dialog.message.length > 0 ? Theme.errorText : Theme.fieldLabel
            font.pixelSize: Theme.largeBodySize
            font.bold: dialog.message.length > 0
        }
    }
}
