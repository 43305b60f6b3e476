import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// Every dialog of the application: the page behind it is darkened, in the
// light and the dark theme alike (the style's own layer washes a dark page
// out to grey).
Dialog {
    Overlay.modal: Rectangle {
        color: Theme.modalDim
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    Overlay.modeless: Rectangle {
        color: Theme.modalDim
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
}
