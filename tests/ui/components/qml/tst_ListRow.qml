import QtQuick
import QtQuick.Controls
import QtTest
import Ferovine

// The row of the list pages: its check box shows the page's marks and only
// asks; the band follows the marks; the title keeps its trophy in view.
Item {
    width: 600
    height: 200

    ListRow {
        id: listRow
        width: 500
        checkName: "check"
        rowTitle: "Carton #12"
        detail: "N° Lot : 2024-001"
        pillText: "Vendu"
    }

    SignalSpy { id: checks; target: listRow; signalName: "checkClicked" }
    SignalSpy { id: clicks; target: listRow; signalName: "clicked" }

    TestCase {
        name: "ListRow"
        when: windowShown

        function row() { return listRow }

        function test_checkAsksAndShowsThePageMarks() {
            const box = findChild(row(), "check")
            row().rowMarked = false
            mouseClick(box)
            compare(checks.count, 1)
            compare(clicks.count, 0)
            // Until the page marks the row, the box stays as it was.
            verify(!box.checked)
            compare(row().background.color, Qt.rgba(0, 0, 0, 0))
            row().rowMarked = true
            verify(box.checked)
            compare(row().background.color, Theme.selectionBand)
            mouseClick(row(), row().width / 2, row().height / 2)
            compare(clicks.count, 1)
            compare(checks.count, 1)
        }

        function test_longTitleKeepsTheTrophy() {
            row().trophy = true
            row().rowTitle = "Un nom de lot beaucoup trop long pour tenir sur une seule ligne de la liste ".repeat(3)
            waitForRendering(row())
            const trophy = findChild(row(), "rowTrophy")
            verify(trophy.visible)
            const right = trophy.mapToItem(row(), trophy.width, 0).x
            verify(right <= row().width, "trophy at " + right)
        }
    }
}
