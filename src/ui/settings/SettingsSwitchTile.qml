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
        Accessible.name: switchTile.title
        Accessible.description: switchTile.subtitle
        // What a click does, for a screen reader's actions.
        Accessible.onPressAction: { toggle.toggle(); toggle.toggled() }
        Accessible.onToggleAction: { toggle.toggle(); toggle.toggled() }
        onToggled: switchTile.toggled(checked)
    }
}
