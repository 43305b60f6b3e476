import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// A link to one video tutorial: its icon, its name and a play sign, filled
// with the theme colour.
Button {
    id: tutorial

    property string iconName

    Layout.fillWidth: true
    Layout.preferredHeight: 56
    highlighted: true
    Material.accent: Theme.primaryButton
    contentItem: RowLayout {
        spacing: 12
        Icon { name: tutorial.iconName; size: 22; color: Theme.textOnPrimary }
        Label {
            Layout.fillWidth: true
            text: tutorial.text
            color: Theme.textOnPrimary
            font.pixelSize: Theme.largeBodySize
            font.weight: Font.Medium
        }
        Icon { name: "play_arrow"; size: 22; color: Theme.textOnPrimary }
    }
}
