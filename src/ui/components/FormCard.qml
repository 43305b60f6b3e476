import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// A card of an editor form: an icon and a bold title above its content.
Pane {
    id: card

    property string title
    property string icon
    default property alias content: body.data

    Layout.fillWidth: true
    padding: Theme.spacing
    background: Rectangle {
        color: Theme.surface
        radius: Theme.radius
        border.color: Theme.divider
    }

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Theme.smallSpacing

        RowLayout {
            spacing: Theme.smallSpacing
            visible: card.title.length > 0
            Icon {
                name: card.icon
                color: Theme.primaryText
            }
            Label {
                text: card.title
                font.bold: true
                font.pixelSize: Theme.largeBodySize
            }
        }
    }
}
