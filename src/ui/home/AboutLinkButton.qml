import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// A link of the « À propos » dialog: a flat button in the theme colour.
Button {
    flat: true
    Material.foreground: Theme.primaryText
    leftPadding: 8
    rightPadding: 8
}
