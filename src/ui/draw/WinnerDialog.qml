import QtQuick
import QtQuick.Controls
import Ferovine

// "Carton(s) gagnant(s) !": one line per winning card announced since it
// opened (the draw page's state keeps them, so none is lost).
FerovineDialog {
    id: dialog

    property var lines: []

    objectName: "winnerDialog"
    preferredWidth: 760
    padding: Theme.largeSpacing
    headerStyle: FerovineDialog.Centred
    icon: "emoji_events"
    iconSize: 50
    iconColor: Theme.drawOrange
    title: "Carton(s) gagnant(s) !"
    titleColor: Theme.orangeText
    titleSize: Theme.displaySize
    confirmText: "OK"
    confirmName: "winnerOk"
    onConfirmClicked: dialog.close()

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
            font.pixelSize: Theme.headlineSize
            topPadding: 4
            bottomPadding: 4
            wrapMode: Text.Wrap
        }
    }
}
