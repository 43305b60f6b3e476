import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// « Réinitialiser » in red with a warning sign, the buttons of the danger zone.
Button {
    id: button

    text: "Réinitialiser"
    Material.background: Theme.dangerButton
    Material.foreground: Theme.textOnPrimary
    leftPadding: 16
    rightPadding: 20
    contentItem: RowLayout {
        spacing: 8
        Icon {
            name: "warning"
            color: Theme.textOnPrimary
            size: 20
        }
        Label {
            text: button.text
            color: Theme.textOnPrimary
            font.weight: Font.Medium
        }
    }
}
