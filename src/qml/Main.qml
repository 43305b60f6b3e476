import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

ApplicationWindow {
    id: app
    objectName: "lotoApp"
    title: "Ferovine"
    minimumWidth: 1280
    minimumHeight: 800
    width: 1280
    height: 800
    font.family: Theme.fontFamily

    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary

    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: PlaceholderPage {}
    }
}
