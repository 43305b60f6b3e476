import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// "Carton(s) gagnant(s) !": one line per winning card announced since it
// opened (the draw page's state keeps them, so none is lost).
FerovineDialog {
    id: dialog

    property var lines: []

    objectName: "winnerDialog"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(760, parent ? parent.width - 2 * Theme.largeSpacing : 760)
    padding: Theme.largeSpacing
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    header: RowLayout {
        spacing: 14
        Item { Layout.fillWidth: true }
        Icon {
            Layout.topMargin: Theme.largeSpacing
            name: "emoji_events"
            size: 50
            color: Theme.drawOrange
        }
        Label {
            Layout.topMargin: Theme.largeSpacing
            text: "Carton(s) gagnant(s) !"
            color: Theme.orangeText
            font.pixelSize: 36
            font.bold: true
        }
        Item { Layout.fillWidth: true }
    }

    contentItem: ListView {
        objectName: "winnerLines"
        implicitHeight: Math.min(contentHeight, 360)
        clip: true
        model: dialog.lines
        ScrollBar.vertical: ScrollBar {}
        // Winners added while open come into view.
        onCountChanged: positionViewAtEnd()
        delegate: Label {
            required property string modelData
            width: ListView.view.width
            text: modelData
            textFormat: Text.PlainText
            font.pixelSize: 24
            topPadding: 4
            bottomPadding: 4
            wrapMode: Text.Wrap
        }
    }

    footer: DialogButtonBox {
        // Text of the flat buttons: the theme colour, deep enough to read.
        Material.foreground: Theme.primaryText
        padding: Theme.spacing
        Button {
            objectName: "winnerOk"
            text: "OK"
            Material.background: Theme.primaryButton
            Material.foreground: Theme.textOnPrimary
            onClicked: dialog.close()
        }
    }
}
