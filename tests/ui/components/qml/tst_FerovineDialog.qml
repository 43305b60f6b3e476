import QtQuick
import QtQuick.Controls
import QtTest
import Ferovine

// The chrome every dialog shares: its buttons, how it closes, its size.
Item {
    id: window
    width: 800
    height: 600

    FerovineDialog {
        id: form
        title: "Formulaire"
        cancelText: "Annuler"
        cancelName: "formCancel"
        confirmText: "Valider"
        confirmName: "formConfirm"
        contentItem: Item { implicitWidth: 300; implicitHeight: 100 }
    }

    FerovineDialog {
        id: notice
        title: "Information"
        cancelText: "Compris"
        cancelName: "noticeClose"
        preferredWidth: 2000
        contentItem: Item { implicitWidth: 100; implicitHeight: 2000 }
    }

    SignalSpy { id: cancels; target: form; signalName: "cancelClicked" }
    SignalSpy { id: confirms; target: form; signalName: "confirmClicked" }

    TestCase {
        name: "FerovineDialog"
        when: windowShown

        function buttons(dialog) {
            const found = []
            for (let i = 0; i < dialog.footer.count; ++i)
                found.push(dialog.footer.itemAt(i).objectName)
            return found
        }

        function openAndWait(dialog) {
            dialog.open()
            tryCompare(dialog, "opened", true)
        }

        function cleanup() {
            for (const dialog of [form, notice]) {
                dialog.close()
                tryCompare(dialog, "visible", false)
            }
            cancels.clear()
            confirms.clear()
        }

        function test_buttonsFollowTheirTexts() {
            compare(buttons(form), ["formCancel", "formConfirm"])
            compare(buttons(notice), ["noticeClose"])
            form.confirmText = ""
            compare(buttons(form), ["formCancel"])
            form.confirmText = "Valider"
            compare(buttons(form), ["formCancel", "formConfirm"])
        }

        // The flat button closes, then reports; the main button only reports:
        // a form closes once it is valid.
        function test_buttons() {
            openAndWait(form)
            mouseClick(findChild(form.footer, "formConfirm"))
            compare(confirms.count, 1)
            verify(form.opened)
            mouseClick(findChild(form.footer, "formCancel"))
            tryCompare(form, "visible", false)
            compare(cancels.count, 1)
        }

        function test_escapeClosesWithoutAnAnswer() {
            openAndWait(form)
            keyClick(Qt.Key_Escape)
            tryCompare(form, "visible", false)
            compare(cancels.count + confirms.count, 0)
        }

        function test_sizeWithinTheWindow() {
            openAndWait(form)
            // The content's width, an even number of pixels, centred.
            verify(form.width >= 300 && form.width % 2 === 0)
            compare(form.x, Math.round((window.width - form.width) / 2))
            openAndWait(notice)
            verify(notice.width <= window.width - 2 * Theme.largeSpacing)
            verify(notice.height <= window.height - 2 * Theme.largeSpacing)
        }
    }
}
