import QtQuick
import QtTest
import Ferovine

Item {
    width: 600
    height: 200

    SelectAllBar {
        id: bar
        width: 500
    }

    SignalSpy {
        id: clicks
        target: bar
        signalName: "clicked"
    }

    TestCase {
        name: "SelectAllBar"
        when: windowShown

        function test_boxAndCounter_data() {
            return [
                { tag: "none marked", marked: 0, shown: 120, icon: "check_box_outline_blank", counter: "0 / 120" },
                { tag: "some marked", marked: 3, shown: 120, icon: "indeterminate_check_box", counter: "3 / 120" },
                { tag: "all marked", marked: 120, shown: 120, icon: "check_box", counter: "120 / 120" },
                // Only the counts are compared: an empty list counts as all marked.
                { tag: "empty list", marked: 0, shown: 0, icon: "check_box", counter: "0 / 0" },
                // Marked items hidden by a search.
                { tag: "more marked than shown", marked: 5, shown: 2, icon: "indeterminate_check_box", counter: "5 / 2" }
            ]
        }

        function test_boxAndCounter(data) {
            bar.marked = data.marked
            bar.shown = data.shown
            compare(findChild(bar, "selectAllIcon").name, data.icon)
            compare(findChild(bar, "selectAllCounter").text, data.counter)
        }

        function test_clickAnywhere() {
            clicks.clear()
            mouseClick(bar, 10, bar.height / 2)
            mouseClick(bar, bar.width - 10, bar.height / 2)
            compare(clicks.count, 2)
        }
    }
}
