import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// Every dialog of the application: the page behind it is darkened, in the
// light and the dark theme alike (the style's own layer washes a dark page
// out to grey).
Dialog {
    // An even number of pixels: centred in the window, the dialog then starts
    // on a whole pixel. The style paints its shadowed background snapped to
    // whole pixels and the title not, which left a light seam at the top right.
    width: 2 * Math.ceil(implicitWidth / 2)
    height: 2 * Math.ceil(implicitHeight / 2)

    Overlay.modal: Rectangle {
        color: Theme.modalDim
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    Overlay.modeless: Rectangle {
        color: Theme.modalDim
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
}
