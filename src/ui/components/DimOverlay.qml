import QtQuick
import Ferovine

// What a modal dialog lays over the page: the page dimmed, in dark mode too
// (the style's own dark-mode layer washes the page out in pale grey).
//
//   Dialog { Overlay.modal: DimOverlay {} }
Rectangle {
    color: Theme.overlayDim
    Behavior on opacity { NumberAnimation { duration: 150 } }
}
