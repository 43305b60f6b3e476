import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// The application frame: the navigator with the named routes of the six
// pages, and the light and dark themes of the theme-mode manager.
ApplicationWindow {
    id: app
    objectName: "lotoApp"
    title: "Ferovine"
    // 1280 × 800 at least, unless the screen's work area is smaller (a 1366 × 768
    // laptop): then the work area less a title bar, so that the whole window
    // fits on the screen.
    minimumWidth: Math.min(1280, Screen.desktopAvailableWidth)
    minimumHeight: Math.min(800, Screen.desktopAvailableHeight - 40)
    width: 1280
    height: 800
    font.family: Theme.fontFamily
    font.capitalization: Font.MixedCase

    // Theme changes fade over 200 ms.
    property color themePrimary: ThemeManager.primary
    // Controls write their selected text in the accent (the chosen row of a
    // drop-down): the theme colour's shade that reads on the page and in popups.
    property color themeAccent: Theme.primaryText
    property color themeBackground: ThemeManager.dark ? Theme.darkBackground : Theme.lightBackground
    Behavior on themePrimary { ColorAnimation { duration: Theme.themeAnimation } }
    Behavior on themeAccent { ColorAnimation { duration: Theme.themeAnimation } }
    Behavior on themeBackground { ColorAnimation { duration: Theme.themeAnimation } }

    Material.theme: ThemeManager.dark ? Material.Dark : Material.Light
    Material.primary: themePrimary
    Material.accent: themeAccent
    Material.background: themeBackground

    // The root state runs the first-launch check before any page reads the preferences.
    readonly property bool firstStart: LotoAppState.firstStart

    // Route name -> page file. Only the dashboard is made at start; every
    // other page is loaded when it is first opened, and every push creates it anew.
    readonly property var routePages: ({
        "/settings": Qt.resolvedUrl("../settings/SettingsPage.qml"),
        "/cardgenerator": Qt.resolvedUrl("../cards/CardGeneratorPage.qml"),
        "/editor": Qt.resolvedUrl("../editors/EditorPage.qml"),
        "/loto": Qt.resolvedUrl("../draw/LotoPage.qml"),
        "/prizes": Qt.resolvedUrl("../editors/PrizeEditorPage.qml")
    })

    // A page whose form holds unsaved changes asks before the window closes.
    onClosing: (close) => {
        const page = navigator.currentItem as ListFormPage
        if (page && page.hasChanges) {
            close.accepted = false
            page.requestLeave(() => Qt.callLater(app.close))
        }
    }

    StackView {
        id: navigator
        objectName: "navigator"
        // The page on top takes the keyboard (Tab starts in it).
        focus: true
        anchors.fill: parent
        initialItem: homePage
    }

    // The ring around the control that has the keyboard focus, on every page and dialog.
    FocusHalo {
        parent: Overlay.overlay
        anchors.fill: parent
    }

    // Start-up errors, shown over the first page.
    ErrorDialog {}

    Connections {
        target: LotoAppState
        function onPushRequested(route) {
            navigator.push(app.routePages[route])
        }
        function onPopRequested() {
            navigator.pop()
        }
    }

    Component {
        id: homePage
        HomePage {}
    }
}
