import QtQuick
import QtTest
import Ferovine

Item {
    width: 200
    height: 100

    Icon {
        id: icon
        name: "settings"
        size: 32
    }

    TestCase {
        name: "Icon"
        when: windowShown

        // The bundled icon font turns the ligature name into one glyph, no wider
        // than the icon; without the font the word itself would be drawn.
        function test_ligatureDrawsOneGlyph_data() {
            return [{ tag: "settings", name: "settings" },
                    { tag: "casino", name: "casino" },
                    { tag: "delete_forever", name: "delete_forever" }]
        }

        function test_ligatureDrawsOneGlyph(data) {
            icon.name = data.name
            compare(icon.font.family, "Material Icons")
            compare(icon.font.pixelSize, 32)
            verify(icon.contentWidth > 0)
            verify(icon.contentWidth <= icon.size * 1.2, "width " + icon.contentWidth)
        }
    }
}
