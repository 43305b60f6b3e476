import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// The title band of the draw page's dialogs: an icon and a title, centred,
// on a light band with rounded top corners.
Rectangle {
    id: band

    property string icon
    property string title
    property color tint: Theme.dialogBand
    property color textColor: Theme.dialogBandText
    property int textSize: 24

    implicitHeight: row.implicitHeight + 2 * Theme.spacing
    radius: Theme.radius
    color: tint

    // Square bottom corners.
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: band.radius
        color: band.tint
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 12
        Icon {
            name: band.icon
            color: band.textColor
            size: band.textSize + 4
            visible: band.icon.length > 0
        }
        Label {
            objectName: "dialogTitle"
            text: band.title
            color: band.textColor
            font.pixelSize: band.textSize
            font.bold: true
        }
    }
}
