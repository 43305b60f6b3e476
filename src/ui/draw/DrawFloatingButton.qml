import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// A round floating button that acts at once, with its tooltip.
RoundButton {
    id: button

    property string iconName: "add"
    property color color: Theme.primary
    property color iconColor: Theme.textOnPrimary
    property string toolTip

    // The keyboard entry of the page keeps the focus.
    focusPolicy: Qt.NoFocus
    implicitWidth: 64
    implicitHeight: 64
    Material.background: color
    Material.elevation: 6
    ToolTip.visible: toolTip.length > 0 && hovered
    ToolTip.text: toolTip
    ToolTip.delay: 600

    contentItem: Icon {
        name: button.iconName
        color: button.iconColor
        size: 28
    }
}
