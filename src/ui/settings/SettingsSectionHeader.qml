import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// The heading of a group of settings: an icon and a bold title.
RowLayout {
    id: header

    property string icon
    property string title

    spacing: 12
    Layout.topMargin: Theme.largeSpacing
    Layout.bottomMargin: 4
    Layout.leftMargin: 4

    Icon {
        name: header.icon
        color: Theme.primaryText
        size: 26
    }
    Label {
        text: header.title
        font.pixelSize: Theme.sectionSize
        font.bold: true
        Layout.fillWidth: true
    }
}
