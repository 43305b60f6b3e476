import QtQuick
import QtQuick.Controls
import Ferovine

// A setting turned on and off by a switch at its right.
SettingsTile {
    id: switchTile

    property alias checked: toggle.checked
    property alias switchName: toggle.objectName
    property alias switchEnabled: toggle.enabled

    signal toggled(bool on)

    Switch {
        id: toggle
        onToggled: switchTile.toggled(checked)
    }
}
