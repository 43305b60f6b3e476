import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// The "Tout sélectionner" band above a list: a three-state box (all shown
// items marked, some, none), the text and the counter "marked / shown".
// A click anywhere on the band emits clicked(); the page applies its rule.
ItemDelegate {
    id: bar

    property int marked: 0
    property int shown: 0
    // "all" when the two counts are equal, "some" when items are marked, else "none".
    readonly property string markState: marked === shown ? "all" : (marked > 0 ? "some" : "none")

    objectName: "selectAllBar"
    text: "Tout sélectionner"
    // A Tab stop (a list's delegates are not): Space marks or unmarks all.
    focusPolicy: Qt.StrongFocus
    Accessible.checkable: true
    Accessible.checked: markState === "all"
    Accessible.onPressAction: clicked()
    Accessible.onToggleAction: clicked()
    implicitHeight: 52
    leftPadding: Theme.spacing
    rightPadding: Theme.spacing

    background: Rectangle {
        color: bar.hovered ? Qt.darker(Theme.selectionBand, 1.04) : Theme.selectionBand
        radius: Theme.smallRadius
    }

    contentItem: RowLayout {
        spacing: 12

        Icon {
            objectName: "selectAllIcon"
            name: bar.markState === "all" ? "check_box"
                  : bar.markState === "some" ? "indeterminate_check_box" : "check_box_outline_blank"
            color: bar.markState === "none" ? Theme.grey600 : Theme.primaryText
        }
        Label {
            text: "Tout sélectionner"
            font.bold: true
            font.pixelSize: Theme.bodySize
            Layout.fillWidth: true
        }
        Label {
            objectName: "selectAllCounter"
            text: bar.marked + " / " + bar.shown
            font.bold: true
            font.pixelSize: Theme.bodySize
            color: Theme.primaryText
        }
    }
}
