import QtQuick
import Qt5Compat.GraphicalEffects
import Ferovine

// A ball of the row of last numbers: a disc shaded diagonally from its colour
// at 80 % opacity to its colour and back, with a dark shadow below right and
// the number in white. With `animate`, it grows from 80 % to full size in
// 300 ms each time it shows a new number.
Item {
    id: ball

    property int number
    property real diameter: 120
    property color color: Theme.drawBlue
    // The number fills three fifths of the ball.
    property real fontSize: diameter * 0.6
    property bool animate: false

    implicitWidth: diameter
    implicitHeight: diameter
    visible: number > 0

    onNumberChanged: if (animate && number > 0) grow.restart()
    Component.onCompleted: if (animate && number > 0) grow.restart()

    NumberAnimation {
        id: grow
        target: body
        property: "scale"
        from: 0.8
        to: 1
        duration: 300
        easing.type: Easing.OutBack
    }

    Item {
        id: body
        anchors.fill: parent

        Rectangle {
            x: ball.diameter * 0.04
            y: ball.diameter * 0.05
            width: ball.diameter
            height: ball.diameter
            radius: width / 2
            color: Theme.ballShadow
        }
        Rectangle {
            objectName: "ballDisc"
            width: ball.diameter
            height: ball.diameter
            radius: width / 2
            // Not painted (the gradient is): the colour at the centre, under the number.
            color: ball.color
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: Theme.withAlpha(ball.color, ball.color.a * 0.8) }
                GradientStop { position: 0.5; color: ball.color }
                GradientStop { position: 1.0; color: Theme.withAlpha(ball.color, ball.color.a * 0.8) }
            }
            // The horizontal gradient turned by 45°: top left to bottom right.
            rotation: 45
        }
        Text {
            objectName: "ballNumber"
            anchors.centerIn: parent
            text: ball.number
            color: Theme.textOnPrimary
            font.bold: true
            font.pixelSize: ball.fontSize
            // A dark shadow below right, drawn with the number.
            layer.enabled: true
            layer.effect: DropShadow {
                horizontalOffset: 2
                verticalOffset: 2
                radius: 0
                samples: 1
                color: Theme.ballNumberShadow
            }
        }
    }
}
