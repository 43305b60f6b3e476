import QtQuick
import QtTest
import Ferovine

Item {
    width: 600
    height: 200

    SearchField {
        id: field
        width: 400
        hint: "Rechercher un carton..."
    }

    TestCase {
        name: "SearchField"
        when: windowShown

        function init() {
            field.text = ""
        }

        function test_clearButtonOnlyWhileNotEmpty() {
            const clear = findChild(field, "searchClear")
            compare(field.placeholderText, "Rechercher un carton...")
            verify(!clear.visible)
            field.forceActiveFocus()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_2)
            compare(field.text, "12")
            verify(clear.visible)
            mouseClick(clear)
            compare(field.text, "")
            verify(!clear.visible)
            verify(field.activeFocus)
        }

        function test_textChangesAreReported() {
            const spy = createTemporaryObject(signalSpy, field, { target: field, signalName: "textChanged" })
            field.text = "Dupont"
            field.clear()
            compare(spy.count, 2)
        }

        Component {
            id: signalSpy
            SignalSpy {}
        }
    }
}
