import QtQuick
import Ferovine

// One cell of the draw board: a disc with its number that turns about its
// vertical axis (500 ms, with perspective) between its front face, always
// blue, and its back face, which shows the cell's colour.
Item {
    id: cell

    property int number
    property bool turned: false
    property color backColor: frontColor
    property color frontColor: Theme.drawBlue
    property real fontSize: Theme.titleSize
    // False on a board that only shows the draw.
    property bool clickable: true

    signal clicked()

    // 0 on the front face, 180 on the back; animated towards the rest angle.
    property real angle: 0
    readonly property bool backShown: angle >= 90

    Behavior on angle {
        NumberAnimation { duration: 500; easing.type: Easing.InOutQuad }
    }
    // The first showing turns the cell from the front to its rest angle too.
    Component.onCompleted: angle = Qt.binding(() => cell.turned ? 180 : 0)

    Rectangle {
        id: shadow
        anchors.fill: face
        anchors.topMargin: 2
        anchors.leftMargin: 1
        anchors.bottomMargin: -2
        anchors.rightMargin: -1
        radius: width / 2
        color: Theme.boardCellShadow
    }

    Rectangle {
        id: face
        objectName: "cellFace"
        anchors.fill: parent
        radius: width / 2
        // The colours the organiser chose, deep enough for the white number.
        color: Theme.underWhiteLarge(cell.backShown ? cell.backColor : cell.frontColor)
        transform: Rotation {
            origin.x: face.width / 2
            origin.y: face.height / 2
            axis { x: 0; y: 1; z: 0 }
            angle: cell.angle
        }

        Text {
            id: label
            objectName: "cellLabel"
            anchors.centerIn: parent
            text: cell.number
            color: Theme.textOnPrimary
            font.bold: true
            font.pixelSize: cell.fontSize
            // Mirrored back on the back face so that it reads normally.
            transform: Scale {
                origin.x: label.width / 2
                xScale: cell.backShown ? -1 : 1
            }
        }
    }

    MouseArea {
        objectName: "cellArea"
        anchors.fill: parent
        enabled: cell.clickable
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.clicked()
    }
}
