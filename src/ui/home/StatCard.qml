import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// One statistic of the dashboard: a rounded box tinted with its colour, the
// icon and the title on top (with an optional badge at the right end), and
// the value in large bold text, optionally blurred so it cannot be read over
// a shoulder.
Rectangle {
    id: card

    property color tint: Theme.primary
    property string icon
    property string title
    property string value
    property string subtitle
    // The value is drawn blurred.
    property bool blurred: false
    // Whether the pointer is over the card, or the keyboard focus is on it
    // (only tracked when trackHover is set: such a card is then a Tab stop,
    // so that a keyboard user can show a blurred value as a mouse user does).
    property bool trackHover: false
    readonly property bool hovered: hover.hovered || activeFocus

    activeFocusOnTab: trackHover
    Accessible.role: Accessible.StaticText
    Accessible.focusable: trackHover
    Accessible.name: title + " : " + (blurred ? "montant masqué" : value)

    implicitWidth: Math.max(190, content.implicitWidth + 2 * Theme.spacing)
    implicitHeight: content.implicitHeight + 2 * Theme.spacing
    radius: Theme.radius
    color: Theme.withAlpha(tint, 0.10)
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Theme.focusRing : Theme.withAlpha(tint, 0.30)

    HoverHandler {
        id: hover
        enabled: card.trackHover
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: 10

        RowLayout {
            spacing: Theme.smallSpacing
            Layout.fillWidth: true

            Icon {
                name: card.icon
                size: 20
                color: card.tint
            }
            Label {
                objectName: "statTitle"
                text: card.title
                color: Theme.tintInk(card.tint)
                font.pixelSize: Theme.bodySize
                font.weight: Font.Medium
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Rectangle {
                objectName: "statBadge"
                visible: card.subtitle !== ""
                radius: height / 2
                color: Theme.withAlpha(card.tint, 0.20)
                implicitWidth: badgeLabel.implicitWidth + 16
                implicitHeight: badgeLabel.implicitHeight + 6
                Label {
                    id: badgeLabel
                    objectName: "statSubtitle"
                    anchors.centerIn: parent
                    text: card.subtitle
                    color: Theme.tintInk(card.tint)
                    font.pixelSize: Theme.smallSize
                    font.bold: true
                }
            }
        }

        Item {
            Layout.fillWidth: true
            implicitWidth: valueLabel.implicitWidth
            implicitHeight: valueLabel.implicitHeight

            Label {
                id: valueLabel
                objectName: "statValue"
                text: card.value
                font.pixelSize: Theme.headlineSize
                font.bold: true
                // Drawn only through the blur while blurred.
                visible: !card.blurred
            }
            // While blurred: the value drawn out of sight with room around
            // it, and shown through a blur no one reads over a shoulder.
            Item {
                id: blurSource
                readonly property int room: 16
                visible: false
                width: valueLabel.implicitWidth + 2 * room
                height: valueLabel.implicitHeight + 2 * room
                Label {
                    x: blurSource.room
                    y: blurSource.room
                    text: card.blurred ? card.value : ""
                    font: valueLabel.font
                    color: valueLabel.color
                }
            }
            SoftBlur {
                objectName: "statBlur"
                x: -blurSource.room
                y: -blurSource.room
                width: blurSource.width
                height: blurSource.height
                visible: card.blurred
                source: blurSource
            }
        }
    }
}
