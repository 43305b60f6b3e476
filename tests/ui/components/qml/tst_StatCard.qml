import QtQuick
import QtTest
import Ferovine

Item {
    id: root
    width: 640
    height: 320

    StatCard {
        id: card
        x: 20
        y: 20
        width: 260
        tint: "#4caf50"
        icon: "euro"
        title: "Recettes"
        value: "4.00€"
    }

    TestCase {
        name: "StatCard"
        when: windowShown

        function init() {
            card.subtitle = ""
            card.value = "4.00€"
            card.blurred = false
            card.trackHover = false
            mouseMove(root, root.width - 1, root.height - 1)
        }

        function test_textsAndBadge() {
            compare(findChild(card, "statTitle").text, "Recettes")
            compare(findChild(card, "statValue").text, "4.00€")
            verify(!findChild(card, "statBadge").visible)
            card.subtitle = "67% vendus"
            verify(findChild(card, "statBadge").visible)
            compare(findChild(card, "statSubtitle").text, "67% vendus")
        }

        function test_tintedBoxAndBorder() {
            fuzzyCompare(card.color.a, 0.10, 0.01)
            fuzzyCompare(card.border.color.a, 0.30, 0.01)
            fuzzyCompare(card.color.g, card.tint.g, 0.01)
            compare(card.border.width, 1)
        }

        // The blurred value is drawn, but not as the sharp text.
        function test_blurredValueIsDrawnDifferently() {
            const sharp = grabImage(card)
            card.blurred = true
            verify(!findChild(card, "statValue").visible)
            verify(findChild(card, "statBlur").visible)
            waitForRendering(card)
            const blurred = grabImage(card)
            verify(!blurred.equals(sharp), "the blur changes nothing")
            card.value = ""
            waitForRendering(card)
            verify(!grabImage(card).equals(blurred), "the blurred value is not drawn")
        }

        function test_hoverOnlyWhenTracked() {
            mouseMove(card, card.width / 2, card.height / 2)
            wait(50)
            verify(!card.hovered)

            card.trackHover = true
            mouseMove(card, card.width / 2 + 1, card.height / 2)
            tryVerify(() => card.hovered)
            mouseMove(root, root.width - 1, root.height - 1)
            tryVerify(() => !card.hovered)
        }
    }
}
