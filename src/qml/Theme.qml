pragma Singleton
import QtQuick

// Colours, sizes and fonts of the whole application.
QtObject {
    readonly property color primary: "#2196f3"
    readonly property color drawnNumber: "#4caf50"
    readonly property int spacing: 16
    readonly property int radius: 12
    readonly property string fontFamily: "Roboto"
    readonly property string iconFontFamily: "Material Icons"
}
