import QtQuick
import QtQuick.Controls.Material
import Ferovine

// A Material icon drawn from the icon font by its ligature name ("settings", "casino").
Text {
    id: icon

    property string name
    property real size: Theme.iconSize

    text: name
    color: Material.foreground
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    renderType: Text.QtRendering
    Accessible.ignored: true
}
