import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// A round floating button that acts at once, with its tooltip.
RoundButton {
    id: button

    property string iconName: "add"
    property color color: Theme.primary
    property color iconColor: Theme.iconOn(color)
    property string toolTip

    // Reached by Tab; a click leaves the focus in the page's keyboard entry.
    focusPolicy: Qt.TabFocus
    Accessible.name: toolTip
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    implicitWidth: 64
    implicitHeight: 64
    Material.background: color
    Material.elevation: 6
    ToolTip.visible: toolTip.length > 0 && (hovered || visualFocus)
    ToolTip.text: toolTip
    ToolTip.delay: visualFocus ? 0 : 600

    FocusRing { round: true; active: button.visualFocus }

    contentItem: Icon {
        name: button.iconName
        color: button.iconColor
        size: 28
    }
}
