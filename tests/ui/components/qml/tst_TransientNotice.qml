import QtQuick
import QtTest
import Ferovine

Item {
    id: root
    width: 800
    height: 600

    TransientNotice {
        id: notice
    }

    SignalSpy {
        id: action
        target: notice
        signalName: "actionTriggered"
    }

    TestCase {
        name: "TransientNotice"
        when: windowShown

        function init() {
            notice.hide()
            tryCompare(notice, "visible", false)
            action.clear()
        }

        function test_plainNoticeAtTheBottomClosesByItself() {
            notice.show("Carton créé avec succès")
            tryCompare(notice, "opened", true)
            compare(findChild(notice.contentItem, "noticeText").text, "Carton créé avec succès")
            compare(notice.duration, 2000)
            verify(!findChild(notice.contentItem, "noticeAction").visible)
            compare(notice.y + notice.height, root.height)
            compare(notice.width, root.width)
            tryCompare(notice, "visible", false, 5000)
        }

        function test_durationOption() {
            notice.show("Les données ont été réinitialisées avec succès", { duration: 4000, icon: "" })
            compare(notice.duration, 4000)
            notice.show("Bref", { duration: 50 })
            tryCompare(notice, "visible", false, 2000)
            compare(action.count, 0)
        }

        function test_undoAction() {
            notice.show("3 carton(s) supprimé(s)", { duration: 5000, action: "Annuler", icon: "delete" })
            const button = findChild(notice.contentItem, "noticeAction")
            tryCompare(notice, "opened", true)
            verify(button.visible)
            compare(button.text, "Annuler")
            mouseClick(button)
            compare(action.count, 1)
            tryCompare(notice, "visible", false)
        }

        function test_newNoticeReplacesTheCurrentOne() {
            notice.show("3 carton(s) supprimé(s)", { duration: 5000, action: "Annuler" })
            notice.show("Suppression annulée")
            compare(findChild(notice.contentItem, "noticeText").text, "Suppression annulée")
            verify(!findChild(notice.contentItem, "noticeAction").visible)
            compare(notice.duration, 2000)
            compare(notice.icon, "info")
        }
    }
}
