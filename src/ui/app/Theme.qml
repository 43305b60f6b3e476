pragma Singleton
import QtQuick
import Ferovine

// Colours, sizes and fonts of the whole application. The colours C++ shares
// with the window (states, badges, first-launch colours) come from ColourPalette
// (src/ui/app/palette.h), written once for both.
QtObject {
    // The theme in use (follows the theme-mode manager).
    readonly property bool dark: ThemeManager.dark
    readonly property color primary: ThemeManager.primary
    readonly property color accent: ThemeManager.accent

    // Fixed colours of meaning.
    readonly property color drawnNumber: ColourPalette.defaultDrawnNumbers
    readonly property color danger: "#e53935"
    readonly property color dangerLight: dark ? "#3b2323" : "#ffebee"
    readonly property color success: "#43a047"
    readonly property color warning: "#ffa000"
    readonly property color warningLight: dark ? "#4a3b12" : "#fff3cd"
    readonly property color info: "#1e88e5"
    // Secondary text: readable on the page and in dialogs of both modes.
    readonly property color grey600: dark ? "#a6a8ad" : "#666666"
    readonly property color textOnPrimary: "#ffffff"
    // The theme colour behind white text (title bars, filled buttons): the
    // shade of it, darker when needed, that white reads on, whatever colour
    // was chosen.
    readonly property color primaryDeep: ThemeManager.readable(primary, textOnPrimary)
    readonly property color selectionBand: dark ? "#1f3247" : "#e3f2fd"

    // Lines and outlines.
    readonly property color divider: dark ? "#3a3b40" : "#e0e0e0"
    readonly property color hairline: Qt.rgba(0, 0, 0, 0.12)
    readonly property color navigationDivider: dark ? "#3a3b40" : "#dfe1e5"
    readonly property color settingsCardOutline: dark ? "#3a3b40" : "#e3e5e8"
    readonly property color settingsTileDivider: dark ? "#3a3b40" : "#eceef1"
    readonly property color settingsInset: dark ? "#202125" : "#f3f4f6"
    readonly property color colourSwatchBorder: ColourPalette.grey
    readonly property color dangerOutline: Qt.rgba(0.9, 0.22, 0.21, 0.35)
    readonly property color dangerDivider: Qt.rgba(0.9, 0.22, 0.21, 0.45)
    readonly property color hoverFill: Qt.rgba(0.5, 0.5, 0.5, 0.12)
    // The ring around the control that has the keyboard focus, inside a thin
    // halo: the two differ by 9 : 1 at least in both themes, so that one of
    // them stands out 3 : 1 against any surroundings.
    readonly property color focusRing: dark ? "#90caf9" : "#0b3d91"
    readonly property color focusHalo: dark ? "#000000" : "#ffffff"
    readonly property color homeCardShadow: dark ? "#80000000" : "#30000000"

    // Marks and badges.
    readonly property color trophy: "orange"
    readonly property color winnerText: "#ef6c00"
    readonly property color numberBadge: "#bbdefb"
    readonly property color numberBadgeDone: "#e0e0e0"
    readonly property color numberBadgeText: "black"
    readonly property color statusPillDefault: ColourPalette.grey
    readonly property color emptyListText: "#757575"
    readonly property color positiveFill: "#e8f5e9"
    readonly property color positiveText: "#1b5e20"
    readonly property color negativeFill: "#ffebee"
    readonly property color negativeText: "#b71c1c"
    readonly property color successLight: dark ? "#1b3320" : "#e8f5e9"
    readonly property color orangeLight: dark ? "#4a3312" : "#fff3e0"
    readonly property color infoLight: dark ? "#1f3247" : "#e3f2fd"

    // Home page figures.
    readonly property color statGames: ColourPalette.blue
    readonly property color statCards: dark ? "#ffca28" : "#e0a800"
    readonly property color statPrizes: ColourPalette.orange
    readonly property color statExpenses: "#f44336"
    readonly property color statReceipts: ColourPalette.green
    readonly property color statLoss: "#f44336"
    readonly property color statProfit: ColourPalette.green
    // The Ko-fi blue, deep enough for its white label.
    readonly property color kofi: "#187fa9"
    readonly property color paypalButton: "white"
    readonly property color paypalText: "#212121"
    // A QR code reads only dark on light, whatever the theme.
    readonly property color qrBackground: "white"
    readonly property color qrText: "#212121"

    // Draw page.
    readonly property color drawBlue: ColourPalette.blue
    readonly property color drawDarkBlue: "#0d47a1"
    readonly property color drawOrange: "#fb8c00"
    readonly property color drawSeparator: dark ? "#555" : "#cfd8dc"
    readonly property color drawHeaderRule: Qt.rgba(1, 1, 1, 0.4)
    readonly property color optionIcon: dark ? "#90caf9" : "#0d47a1"
    readonly property color dialogBand: dark ? "#1f3247" : "#e3f2fd"
    readonly property color dialogBandText: dark ? "#e3f2fd" : "#0d47a1"
    readonly property color progressIdle: "#e0e0e0"
    readonly property color progressIdleText: "#616161"
    readonly property color progressEntryText: "#424242"
    readonly property color checkerNoPrize: ColourPalette.grey
    readonly property color checkerHint: dark ? "#ffcc80" : "#e65100"
    readonly property color checkerBlankCell: "#cccccc"
    readonly property color ballShadow: Qt.rgba(0, 0, 0, 0.28)
    readonly property color ballNumberShadow: Qt.rgba(0, 0, 0, 0.35)
    readonly property color boardCellShadow: Qt.rgba(0, 0, 0, 0.18)
    readonly property color publicScreenBackground: "#0b0c10"

    // Cards: the printed face and the manual grid.
    readonly property color cardPaper: "white"
    readonly property color cardInk: "black"
    readonly property color cardBlankCell: "#e0e0e0"
    readonly property color manualGridBorder: "grey"
    readonly property color manualCellBorder: "#bdbdbd"
    readonly property color manualCellEmpty: dark ? "#202125" : "white"
    readonly property color manualCellValid: dark ? "#1b3320" : "#e8f5e9"
    readonly property color manualCellInvalid: dark ? "#4a1f24" : "#ffcdd2"
    readonly property color manualCellText: dark ? "#f1f1f1" : "black"

    // Dialogs and forms.
    // The layer between a modal dialog and the page: darkens it in both modes.
    readonly property color modalDim: dark ? Qt.rgba(0, 0, 0, 0.6) : Qt.rgba(0, 0, 0, 0.32)
    // The hint of an empty field and the name above a field.
    readonly property color fieldHint: dark ? "#a6a8ad" : "#6b6b6b"
    readonly property color fieldLabel: dark ? "#c4c6cb" : "#555555"
    readonly property color fieldIcon: dark ? "#a6a8ad" : "#616161"
    readonly property color errorText: dark ? "#ff8a80" : "#c62828"
    // Filled buttons with white text: deep enough shades for the text to read.
    // The theme colour as text on the page or a dialog.
    // (read against the selection band and against a flat button's pressed or
    // hovered shade, the darkest light or lightest dark surfaces it is written on).
    readonly property color pressedSurface: dark ? "#3c3e44" : "#d8d9db"
    readonly property color primaryText: ThemeManager.readable(
        ThemeManager.readable(dark ? accent : primary, selectionBand), pressedSurface)
    readonly property color primaryButton: primaryDeep
    readonly property color successButton: "#2e7d32"
    readonly property color dangerButton: "#c62828"
    readonly property color warningButton: "#bf360c"
    // Orange and blue as text on the page or a dialog.
    readonly property color orangeText: dark ? "#ffb74d" : "#bf360c"
    readonly property color infoText: dark ? "#90caf9" : "#1565c0"
    readonly property color successText: dark ? "#81c784" : "#1b5e20"

    // Text drawn in or on a colour of the theme (the colour the user picked,
    // a button, a selected row): white where it reads, black on a pastel or a
    // yellow. iconOn is the same for icons and large text (3 : 1).
    function inkOn(fill) {
        return ThemeManager.inkOn(fill)
    }
    function iconOn(fill) {
        return ThemeManager.inkOn(fill, 3)
    }

    // A fill given by a page or by C++ (a state colour), deep enough for white text.
    function underWhite(c) {
        return ThemeManager.readable(c, textOnPrimary)
    }

    // The same for large text (24 px, or bold from 18.66 px), which reads at 3:1.
    function underWhiteLarge(c) {
        return ThemeManager.readable(c, textOnPrimary, 3)
    }

    // A translucent `c` at `alpha` over `backdrop`, as one opaque colour
    // (faded balls painted opaque so that their number still reads).
    function blend(backdrop, c, alpha) {
        return Qt.tint(backdrop, withAlpha(c, alpha))
    }

    // A colour as text on its own pale tint over a surface (figures, banners,
    // the selected destination): the shade of it that reads there.
    function tintInk(c) {
        return ThemeManager.readable(c, Qt.tint(surface, withAlpha(c, 0.3)))
    }

    // `c` with its alpha set to `alpha` (tints of a colour given by a page or by C++).
    function withAlpha(c, alpha) {
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    // Window backgrounds of the two modes (animated by the window).
    readonly property color lightBackground: "#f5f6f8"
    // The draw page's orange and the winner's text, in the shade that reads where they are drawn.
    readonly property color drawOrangeText: ThemeManager.readable(drawOrange, dark ? darkBackground : lightBackground)
    readonly property color winnerInk: ThemeManager.readable(winnerText, warningLight)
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
    // A control shown but not usable now.
    readonly property real disabledOpacity: 0.45

    // Text sizes (pixels): the one type scale of the application. Pages and
    // dialogs take their sizes here; no other file writes a font size.
    readonly property int smallSize: 12         // pills, names above fields, small print
    readonly property int subtitleSize: 13      // the line under a title
    readonly property int detailSize: 14        // descriptions and secondary lines
    readonly property int bodySize: 15          // lists and pages
    readonly property int largeBodySize: 16     // dialog text, names of blocks and tiles
    readonly property int subheadingSize: 18    // headings in a pane, large fields, verdicts
    readonly property int titleSize: 20         // titles of questions, large cells
    readonly property int sectionSize: 20       // sections of the settings
    readonly property int headingSize: 22       // titles of the dashboard's dialogs, a checked card's numbers
    readonly property int headlineSize: 24      // bands of the draw page's dialogs, the current card
    readonly property int largeTitleSize: 28    // titles of a page (the dashboard's welcome, a game)
    readonly property int displaySize: 36       // the winners' announcement
    // The smallest text of the hall's screen, which scales with its height.
    readonly property int screenFloorSize: 11
    // Sizes that the draw header multiplies by its own scale.
    readonly property int drawTitleSize: 30
    readonly property int drawLineSize: 25
    // A number of the card as printed.
    readonly property int cardNumberSize: 40

    readonly property string fontFamily: "Roboto"
    readonly property string iconFontFamily: "Material Icons"
}
