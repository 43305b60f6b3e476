import QtQuick
import QtTest
import Ferovine

Item {
    id: root
    width: 800
    height: 600

    FloatingMenuButton {
        id: fab
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        icon: "print"
        actions: [
            { name: "selected", text: "Carton(s) sélectionné(s)" },
            { name: "new", text: "Nouveaux uniquement", icon: "fiber_new" },
            { name: "hidden", text: "Caché", visible: false }
        ]
    }

    SignalSpy {
        id: triggered
        target: fab
        signalName: "triggered"
    }

    TestCase {
        name: "FloatingMenuButton"
        when: windowShown

        function menu() { return findChild(fab, "menuActions") }
        function action(name) { return findChild(menu().contentItem, "action_" + name) }

        function init() {
            fab.open = false
            tryCompare(menu(), "visible", false)
            triggered.clear()
        }

        function test_unfoldsUpwardWithACloseIcon() {
            const icon = findChild(fab, "menuIcon")
            compare(icon.name, "print")
            mouseClick(findChild(fab, "menuButton"))
            verify(fab.open)
            compare(icon.name, "close")
            tryCompare(menu(), "opened", true)
            verify(action("selected").visible)
            verify(action("new").visible)
            verify(!action("hidden").visible)
            // The list sits above the button.
            const bottom = action("selected").mapToItem(root, 0, action("selected").height).y
            verify(bottom <= fab.y, bottom + " > " + fab.y)
        }

        function test_actionClosesTheMenuAndIsReported() {
            mouseClick(findChild(fab, "menuButton"))
            tryCompare(menu(), "opened", true)
            mouseClick(action("new"))
            compare(triggered.count, 1)
            compare(triggered.signalArguments[0][0], "new")
            verify(!fab.open)
            compare(findChild(fab, "menuIcon").name, "print")
            tryCompare(menu(), "visible", false)
        }

        function test_buttonOrOutsideClickFolds() {
            const button = findChild(fab, "menuButton")
            mouseClick(button)
            tryCompare(menu(), "opened", true)
            mouseClick(button)
            verify(!fab.open)
            tryCompare(menu(), "visible", false)

            mouseClick(button)
            tryCompare(menu(), "opened", true)
            mouseClick(root, 10, 10)
            tryCompare(fab, "open", false)
            compare(triggered.count, 0)
        }
    }
}
