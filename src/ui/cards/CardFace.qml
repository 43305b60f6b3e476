import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// The on-screen face of a card: a 700 x 400 frame with the header (icon and
// web address, title, batch / number and QR picture) above the 3 x 9 grid.
// Grids that do not have the usual shape are drawn as far as they go.
Rectangle {
    id: face

    // [[...9 values...], ...] with 0 for a blank cell.
    property var grid: []
    property string title
    property string batch
    property var number
    // « Planche 12 · 3/6 », "" outside any planche.
    property string planche
    property string website
    // A data URL of the QR picture, "" when it could not be made.
    property string qrSource

    objectName: "cardFace"
    implicitWidth: 700
    implicitHeight: 400
    color: Theme.cardPaper
    border.color: Theme.cardInk
    border.width: 2

    Item {
        anchors.fill: parent
        anchors.topMargin: 70
        anchors.bottomMargin: 10

        Column {
            anchors.centerIn: parent
            Repeater {
                model: Math.min(face.grid ? face.grid.length : 0, 3)
                delegate: Row {
                    id: gridRow
                    required property int index
                    readonly property var cells: face.grid[index] || []
                    Repeater {
                        model: 9
                        delegate: Rectangle {
                            required property int index
                            readonly property bool present: index < gridRow.cells.length
                            readonly property var value: present ? gridRow.cells[index] : 0
                            width: 75
                            height: 100
                            color: !present ? "transparent" : (value === 0 ? Theme.cardBlankCell : Theme.cardPaper)
                            border.color: present ? Theme.cardInk : "transparent"
                            border.width: 1
                            Column {
                                anchors.centerIn: parent
                                spacing: 10
                                visible: parent.present && parent.value !== 0
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: String(parent.parent.value)
                                    font.pixelSize: Theme.cardNumberSize
                                    font.bold: true
                                    color: Theme.cardInk
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: String(parent.parent.value)
                                    font.pixelSize: Theme.bodySize
                                    color: Theme.cardInk
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // Header: three groups spread across the width, aligned at the top; the
    // title takes the room left between the two others (elided when short).
    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        spacing: 10

        Row {
            Layout.alignment: Qt.AlignTop
            spacing: 10
            Image {
                source: "qrc:/Ferovine/assets/icon/icon.png"
                height: 16
                width: 16
                fillMode: Image.PreserveAspectFit
                mipmap: true
            }
            Text {
                text: face.website
                textFormat: Text.PlainText
                font.pixelSize: Theme.smallSize
                color: Theme.cardInk
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            objectName: "cardFaceTitle"
            text: face.title
            textFormat: Text.PlainText
            font.pixelSize: Theme.largeBodySize
            color: Theme.cardInk
        }
        Row {
            Layout.alignment: Qt.AlignTop
            spacing: 10
            // The batch name is the user's text: shown as typed, never as markup.
            Text {
                objectName: "cardFaceBatch"
                text: "N° Lot : " + face.batch + " / "
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodySize
                color: Theme.cardInk
            }
            Column {
                Text {
                    objectName: "cardFaceNumber"
                    text: "Carton : # " + face.number
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.bodySize
                    font.bold: true
                    color: Theme.cardInk
                }
                Text {
                    objectName: "cardFacePlanche"
                    visible: face.planche.length > 0
                    text: face.planche
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.smallSize
                    color: Theme.cardInk
                }
            }
            Item {
                width: 50
                height: 50
                Image {
                    id: qr
                    objectName: "cardFaceQr"
                    anchors.fill: parent
                    source: face.qrSource
                    fillMode: Image.PreserveAspectFit
                    smooth: false
                    visible: face.qrSource.length > 0
                }
                BusyIndicator {
                    anchors.fill: parent
                    running: qr.status === Image.Loading
                    visible: running
                }
                Icon {
                    anchors.centerIn: parent
                    name: "error_outline"
                    color: Theme.danger
                    visible: face.qrSource.length === 0
                }
            }
        }
    }
}
