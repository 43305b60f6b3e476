import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// A dismissible banner of the dashboard: a rounded box tinted with its
// colour, an icon and a title, a close cross at the right end, and the
// items given as children under the title.
Rectangle {
    id: banner

    property color tint: Theme.primary
    property string icon
    property string title
    property string closeObjectName: "closeBanner"
    // Without the close cross: a banner that stays while it has something to say.
    property bool closable: true
    default property alias content: body.data

    signal closeClicked()

    implicitHeight: layout.implicitHeight + 2 * 20
    radius: Theme.radius
    // Opaque, so that the page's background picture does not show through.
    color: Theme.surface
    border.width: 1
    border.color: Theme.withAlpha(tint, 0.35)

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: Theme.withAlpha(banner.tint, Theme.dark ? 0.16 : 0.09)
    }

    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: Theme.largeSpacing
        anchors.rightMargin: Theme.smallSpacing
        anchors.topMargin: 20
        anchors.bottomMargin: 20
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Icon {
                name: banner.icon
                size: 24
                color: banner.tint
            }
            Label {
                Layout.fillWidth: true
                text: banner.title
                font.pixelSize: Theme.detailSize
                font.weight: Font.Medium
                color: Theme.tintInk(banner.tint)
                elide: Text.ElideRight
            }
            ToolButton {
                Accessible.onPressAction: clicked()
                objectName: banner.closeObjectName
                visible: banner.closable
                Accessible.name: "Fermer"
                Layout.topMargin: -10
                Layout.bottomMargin: -10
                contentItem: Icon {
                    name: "close"
                    size: 20
                    color: Theme.grey600
                }
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Fermer"
                onClicked: banner.closeClicked()
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.rightMargin: Theme.spacing
            spacing: 4
        }
    }
}
