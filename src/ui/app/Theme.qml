pragma Singleton
import QtQuick
import Ferovine

// Colours, sizes and fonts of the whole application.
QtObject {
    // The theme in use (follows the theme-mode manager).
    readonly property bool dark: ThemeManager.dark
    readonly property color primary: ThemeManager.primary
    readonly property color accent: ThemeManager.accent

    // Fixed colours of meaning.
    readonly property color drawnNumber: "#4caf50"
    readonly property color danger: "#e53935"
    readonly property color dangerLight: dark ? "#3b2323" : "#ffebee"
    readonly property color success: "#43a047"
    readonly property color warning: "#ffa000"
    readonly property color warningLight: dark ? "#4a3b12" : "#fff3cd"
    readonly property color info: "#1e88e5"
    readonly property color grey600: "#757575"
    readonly property color textOnPrimary: "#ffffff"
    readonly property color selectionBand: dark ? "#1f3247" : "#e3f2fd"

    // Window backgrounds of the two modes (animated by the window).
    readonly property color lightBackground: "#f5f6f8"
    readonly property color darkBackground: "#1c1d21"
    readonly property color lightSurface: "#ffffff"
    readonly property color darkSurface: "#2a2b30"
    readonly property color surface: dark ? darkSurface : lightSurface

    // Sizes.
    readonly property int spacing: 16
    readonly property int smallSpacing: 8
    readonly property int largeSpacing: 24
    readonly property int radius: 12
    readonly property int smallRadius: 8
    readonly property int iconSize: 24
    readonly property int titleBarHeight: 64
    readonly property int themeAnimation: 200
    readonly property int menuAnimation: 150

    // Text sizes.
    readonly property int bodySize: 15
    readonly property int smallSize: 12
    readonly property int subtitleSize: 13
    readonly property int titleSize: 20
    readonly property int sectionSize: 20
    readonly property int largeTitleSize: 28

    readonly property string fontFamily: "Roboto"
    readonly property string iconFontFamily: "Material Icons"
}
