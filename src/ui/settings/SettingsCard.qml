import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// A rounded card holding tiles one under the other.
Pane {
    id: card

    default property alias content: column.data
    property color tint: Theme.surface
    property color outline: Theme.settingsCardOutline

    Layout.fillWidth: true
    padding: 0
    background: Rectangle {
        color: card.tint
        radius: Theme.radius
        border.color: card.outline
    }
    contentItem: ColumnLayout {
        id: column
        spacing: 0
    }
}
