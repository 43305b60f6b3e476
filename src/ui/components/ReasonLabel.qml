import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// Why an option cannot be turned on, under it: in the error colour, or in the
// hint grey while the reason is only a wait (a service still starting).
// Hidden while there is no reason.
Label {
    // The reason is a wait, not a fault.
    property bool waiting: false

    Layout.fillWidth: true
    visible: text.length > 0
    color: waiting ? Theme.fieldHint : Theme.errorText
    font.pixelSize: Theme.subtitleSize
    wrapMode: Text.Wrap
}
