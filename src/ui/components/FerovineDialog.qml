import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// Every dialog of the application: the page behind it is darkened, in the
// light and the dark theme alike (the style's own layer washes a dark page
// out to grey).
Dialog {
    // Whole pixels: the style paints its shadowed background to a whole
    // pixel, and a fractional size left a light seam beside the title.
    width: Math.ceil(implicitWidth)
    height: Math.ceil(implicitHeight)

    Overlay.modal: Rectangle {
        color: Theme.modalDim
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    Overlay.modeless: Rectangle {
        color: Theme.modalDim
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
}
