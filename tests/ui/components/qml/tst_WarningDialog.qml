import QtQuick
import QtQuick.Controls.Material
import QtTest
import Ferovine

Item {
    width: 800
    height: 600

    WarningDialog {
        id: dialog
    }

    SignalSpy {
        id: answers
        target: dialog
        signalName: "answered"
    }

    TestCase {
        name: "WarningDialog"
        when: windowShown

        function init() {
            answers.clear()
            dialog.ask("Voulez-vous vraiment supprimer ce lot ?")
            tryCompare(dialog, "opened", true)
        }

        function cleanup() {
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        function test_texts() {
            compare(dialog.title, "Attention")
            compare(dialog.contentItem.objectName, "dialogMessage")
            compare(dialog.contentItem.text, "Voulez-vous vraiment supprimer ce lot ?")
            const yes = findChild(dialog.footer, "dialogConfirm")
            compare(yes.text, "Oui")
            compare(yes.Material.background, Theme.dangerButton)
            compare(yes.Material.foreground, Theme.textOnPrimary)
            compare(findChild(dialog.footer, "dialogCancel").text, "Non")
        }

        function test_answers_data() {
            return [{ tag: "Oui", button: "dialogConfirm", yes: true },
                    { tag: "Non", button: "dialogCancel", yes: false },
                    { tag: "Échap", button: "", yes: false }]
        }

        function test_answers(data) {
            if (data.button)
                mouseClick(findChild(dialog.footer, data.button))
            else
                keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(answers.count, 1)
            compare(answers.signalArguments[0][0], data.yes)
        }
    }
}
