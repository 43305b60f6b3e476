import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// One draw option: its icon, name and description, why it cannot be turned on
// (when it cannot), and its switch (objectName "option_" + name).
RowLayout {
    id: tile

    property string icon
    property string title
    property string description
    property bool value
    property string name
    // Why the option cannot be turned on; empty when it can.
    property string unavailable
    // The reason is a wait (a service starting), not a fault: not shown as an error.
    property bool waiting: false

    signal toggled(bool on)

    Layout.fillWidth: true
    spacing: 14
    Icon {
        name: tile.icon
        color: Theme.optionIcon
        size: 26
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label {
            text: tile.title
            font.bold: true
            font.pixelSize: Theme.largeBodySize
        }
        Label {
            Layout.fillWidth: true
            text: tile.description
            color: Theme.grey600
            font.pixelSize: Theme.detailSize
            wrapMode: Text.Wrap
        }
        ReasonLabel {
            objectName: "optionReason_" + tile.name
            text: tile.unavailable
            waiting: tile.waiting
        }
    }
    // An option that cannot be turned on stays a Tab stop, greyed, with its
    // reason read out by a screen reader: a disabled control would be skipped
    // by Tab without a word, and the accessibility bus would still call it enabled.
    Switch {
        readonly property bool available: tile.unavailable.length === 0
        function flip() {
            if (available) {
                toggle()
                tile.toggled(checked)
            }
        }
        // What a click does, for a screen reader's actions.
        Accessible.onPressAction: flip()
        Accessible.onToggleAction: flip()
        objectName: "option_" + tile.name
        Accessible.name: tile.title
        Accessible.description: available ? tile.description : tile.description + ". " + tile.unavailable
        checkable: available
        opacity: available ? 1 : Theme.disabledOpacity
        checked: tile.value
        Material.accent: Theme.drawDarkBlue
        onToggled: if (available) tile.toggled(checked)
    }
}
