import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// A round floating button that unfolds a list of labelled actions upward and
// shows a close icon while open.
//
// actions: a list of objects { name, text, icon, color, textColor, iconColor, visible },
// only name and text required. A click on an action closes the menu and emits
// triggered(name).
Item {
    id: root

    property string icon: "add"
    property color color: Theme.primary
    property color iconColor: Theme.iconOn(color)
    property string toolTip
    property var actions: []
    property bool open: false

    signal triggered(string name)

    implicitWidth: fab.implicitWidth
    implicitHeight: fab.implicitHeight

    function toggle() {
        open = !open
    }

    onOpenChanged: open ? menu.open() : menu.close()

    RoundButton {
        id: fab
        Accessible.onPressAction: clicked()
        objectName: "menuButton"
        Accessible.name: root.toolTip.length > 0 ? root.toolTip : "Menu"
        anchors.fill: parent
        implicitWidth: 64
        implicitHeight: 64
        Material.background: root.color
        Material.elevation: 6
        onClicked: root.toggle()
        ToolTip.visible: root.toolTip.length > 0 && (hovered || visualFocus) && !root.open
        ToolTip.text: root.toolTip
        ToolTip.delay: 600

        FocusRing { round: true; active: fab.visualFocus }

        contentItem: Icon {
            objectName: "menuIcon"
            name: root.open ? "close" : root.icon
            color: root.iconColor
            size: 28
            rotation: root.open ? 90 : 0
            Behavior on rotation {
                NumberAnimation { duration: Theme.menuAnimation; easing.type: Easing.OutCubic }
            }
        }
    }

    Popup {
        id: menu
        objectName: "menuActions"
        parent: fab
        padding: 0
        // Opened by the keyboard, its actions are the next Tab stops.
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        x: fab.width - width
        y: -height - Theme.smallSpacing
        background: null

        onClosed: root.open = false

        enter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.menuAnimation }
                NumberAnimation {
                    target: actionColumn; property: "y"; from: 24; to: 0
                    duration: Theme.menuAnimation; easing.type: Easing.OutCubic
                }
            }
        }
        exit: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.menuAnimation }
                NumberAnimation {
                    target: actionColumn; property: "y"; from: 0; to: 24
                    duration: Theme.menuAnimation; easing.type: Easing.InCubic
                }
            }
        }

        contentItem: Item {
            implicitWidth: actionColumn.implicitWidth
            implicitHeight: actionColumn.implicitHeight

            Column {
                id: actionColumn
                anchors.right: parent.right
                spacing: 12

                Repeater {
                    model: root.actions

                    delegate: AbstractButton {
                        id: action
                        required property var modelData
                        readonly property color fill: modelData.color !== undefined
                                                      ? modelData.color : Theme.surface
                        readonly property color textFill: modelData.textColor !== undefined
                                                          ? modelData.textColor : Material.foreground

                        objectName: "action_" + modelData.name
                        visible: modelData.visible !== false
                        anchors.right: parent.right
                        hoverEnabled: true
                        text: modelData.text
                        implicitWidth: row.implicitWidth
                        implicitHeight: 48
                        Accessible.onPressAction: clicked()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: {
                            root.open = false
                            root.triggered(modelData.name)
                        }

                        contentItem: Row {
                            id: row
                            spacing: 12
                            layoutDirection: Qt.RightToLeft

                            Rectangle {
                                width: 48
                                height: 48
                                radius: 24
                                color: action.fill
                                border.width: action.modelData.color !== undefined ? 0 : 1
                                border.color: Theme.hairline

                                Icon {
                                    anchors.centerIn: parent
                                    name: action.modelData.icon !== undefined ? action.modelData.icon : root.icon
                                    color: action.modelData.iconColor !== undefined
                                           ? action.modelData.iconColor
                                           : (action.modelData.color !== undefined ? action.textFill : root.color)
                                }
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: label.implicitWidth + 32
                                height: 40
                                radius: 8
                                color: action.hovered ? Qt.darker(action.fill, 1.06) : action.fill
                                border.width: action.modelData.color !== undefined ? 0 : 1
                                border.color: Theme.hairline

                                Label {
                                    id: label
                                    anchors.centerIn: parent
                                    text: action.text
                                    color: action.textFill
                                    font.pixelSize: Theme.bodySize
                                    font.weight: Font.Medium
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
