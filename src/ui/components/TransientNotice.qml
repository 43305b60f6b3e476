import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// A short message bar at the bottom of its parent, shown for 2 seconds by
// default, possibly with one action ("Annuler"). A new notice replaces the
// one on screen.
//
//   notice.show("Carton créé avec succès")
//   notice.show("3 carton(s) supprimé(s)", { duration: 5000, action: "Annuler", icon: "delete" })
Popup {
    id: notice

    // The notice on screen.
    property string text
    property string icon: "info"
    property color color: Theme.info
    property string actionText
    property int duration: defaultDuration
    readonly property int defaultDuration: 2000

    // The action button was pressed (the notice then closes).
    signal actionTriggered()

    function show(message, options) {
        const o = options || {}
        text = message
        icon = o.icon !== undefined ? o.icon : "info"
        color = o.color !== undefined ? o.color : Theme.info
        actionText = o.action !== undefined ? o.action : ""
        duration = o.duration !== undefined ? o.duration : defaultDuration
        voice.say(message)
        open()
        timer.restart()
    }

    function hide() {
        timer.stop()
        close()
    }

    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : implicitWidth
    padding: 0
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    // Read out by a screen reader as it appears (when the notice opens, or at
    // once over the one on screen).
    Announcement { id: voice }

    Timer {
        id: timer
        interval: notice.duration
        onTriggered: notice.close()
    }

    // A notice belongs to its page: when another page covers it (the
    // dashboard stays under the page it opens), the notice goes as if its
    // time had run out, instead of floating cut off over the new page.
    Connections {
        target: notice.parent
        function onVisibleChanged() {
            if (!notice.parent.visible)
                notice.hide()
        }
    }

    background: Item {
        implicitHeight: 64
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: notice.color
        }
        // Square bottom corners: the bar sits on the window's edge.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 10
            color: notice.color
        }
    }

    contentItem: Item {
        implicitHeight: 64
        Row {
            anchors.centerIn: parent
            spacing: 12

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: notice.icon
                color: Theme.textOnPrimary
                size: 28
                visible: notice.icon.length > 0
            }
            Label {
                objectName: "noticeText"
                anchors.verticalCenter: parent.verticalCenter
                text: notice.text
                textFormat: Text.PlainText
                color: Theme.textOnPrimary
                font.pixelSize: Theme.subheadingSize
                font.bold: true
                wrapMode: Text.Wrap
                width: Math.min(implicitWidth, notice.width - 320)
            }
        }

        Button {
            Accessible.onPressAction: clicked()
            objectName: "noticeAction"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            anchors.verticalCenter: parent.verticalCenter
            visible: notice.actionText.length > 0
            flat: true
            text: notice.actionText
            font.bold: true
            font.pixelSize: Theme.bodySize
            Material.foreground: Theme.textOnPrimary
            onClicked: {
                notice.hide()
                notice.actionTriggered()
            }
        }
    }
}
