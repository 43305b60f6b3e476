import QtQuick
import QtTest
import Ferovine

Item {
    width: 800
    height: 200

    ChangesBanner {
        id: banner
        width: 700
    }

    SignalSpy {
        id: discard
        target: banner
        signalName: "discardRequested"
    }

    SignalSpy {
        id: save
        target: banner
        signalName: "saveRequested"
    }

    TestCase {
        name: "ChangesBanner"
        when: windowShown

        function test_buttons() {
            const ignore = findChild(banner, "changesDiscard")
            const keep = findChild(banner, "changesSave")
            compare(ignore.text, "Ignorer")
            compare(keep.text, "Sauvegarder")
            mouseClick(ignore)
            compare(discard.count, 1)
            compare(save.count, 0)
            mouseClick(keep)
            compare(save.count, 1)
            compare(discard.count, 1)
        }
    }
}
