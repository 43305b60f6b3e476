import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// A row of the list pages (cards, games, prizes): the check box that marks it,
// its title (a trophy after it for a winner), a detail line and an optional
// note in green, its state as a pill, the band of a marked row and the divider
// under it. A click on the row makes it current (clicked()); the box reports
// checkClicked() and shows `rowMarked` as the page's state has it. By
// keyboard the box is the row's Tab stop: Space marks, Enter makes it current. (The names
// differ from the models' roles, which the delegates declare.)
//
//   rowDelegate: ListRow {
//       required property int index ...
//       objectName: "gameRow_" + index
//       checkName: "gameCheck"
//       rowMarked: marked; rowTitle: title; detail: ...; note: ...; pillText: ...; pillColor: ...
//       onClicked: pageState.selectRow(index)
//       onCheckClicked: pageState.toggleMark(index)
//   }
ItemDelegate {
    id: row

    property bool rowMarked
    // The objectName of the check box, for the tests.
    property string checkName
    property string rowTitle
    // A trophy after the title.
    property bool trophy: false
    property string detail
    property string note
    property string pillText
    property color pillColor: Theme.statusPillDefault
    // Between the title, the detail and the note (0 for three lines in a row
    // of fixed height).
    property real lineSpacing: 2
    // Before the title (a number badge).
    property alias titleLeading: leading.data
    // After the detail, on its line (a price).
    property alias detailTrailing: detailEnd.data

    signal checkClicked()

    // The row's name for a screen reader.
    text: rowTitle
    Accessible.onPressAction: clicked()
    width: ListView.view ? ListView.view.width : implicitWidth
    padding: 4

    background: Rectangle {
        color: row.rowMarked ? Theme.selectionBand : "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }

    contentItem: RowLayout {
        spacing: Theme.smallSpacing
        CheckBox {
            objectName: row.checkName
            checked: row.rowMarked
            // The box shows the page's marks; a click asks the page and leaves
            // the box as it is until the page marks the row (a box that is not
            // checkable would read as a push button on the accessibility bus).
            nextCheckState: function() { return checkState }
            Accessible.name: row.rowTitle
            Accessible.onPressAction: row.checkClicked()
            Accessible.onToggleAction: row.checkClicked()
            onClicked: row.checkClicked()
            Keys.onReturnPressed: row.clicked()
            Keys.onEnterPressed: row.clicked()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: row.lineSpacing
            // The title after what leads it, then the trophy right after the
            // text: a long title is cut short, never the trophy.
            Item {
                Layout.fillWidth: true
                implicitHeight: Math.max(leading.implicitHeight, titleLabel.implicitHeight, trophyIcon.implicitHeight)
                Row {
                    id: leading
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                }
                Label {
                    id: titleLabel
                    anchors.verticalCenter: parent.verticalCenter
                    x: leading.width > 0 ? leading.width + 6 : 0
                    width: Math.max(0, Math.min(implicitWidth, parent.width - x - (trophyIcon.visible ? trophyIcon.width + 4 : 0)))
                    text: row.rowTitle
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: Theme.bodySize
                    elide: Text.ElideRight
                }
                Icon {
                    id: trophyIcon
                    objectName: "rowTrophy"
                    anchors.verticalCenter: parent.verticalCenter
                    x: titleLabel.x + titleLabel.width + 4
                    visible: row.trophy
                    name: "emoji_events"
                    color: Theme.trophy
                    size: 18
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing
                Label {
                    text: row.detail
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.smallSize
                    elide: Text.ElideRight
                    // A column with no filling child cannot grow past its text.
                    Layout.fillWidth: !detailEnd.visible
                }
                Row {
                    id: detailEnd
                    visible: children.length > 0
                    Layout.fillWidth: true
                }
            }
            Label {
                visible: row.note.length > 0
                text: row.note
                textFormat: Text.PlainText
                color: Theme.successText
                font.italic: true
                font.pixelSize: Theme.smallSize
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        StatusPill {
            text: row.pillText
            fill: row.pillColor
        }
    }
}
