import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// The title bar of a page: white text on the theme colour, with a back arrow
// that closes the page.
ToolBar {
    id: bar

    property string title
    property bool showBack: true
    // False when the page itself decides whether to close (after a confirmation).
    property bool closesPage: true

    // Emitted by the back arrow; by default the page is closed.
    signal backClicked()

    Material.background: Theme.primaryDeep
    Material.foreground: Theme.textOnPrimary
    implicitHeight: Theme.titleBarHeight

    onBackClicked: if (closesPage) LotoAppState.pop()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.smallSpacing
        anchors.rightMargin: Theme.spacing
        spacing: Theme.smallSpacing

        ToolButton {
            Accessible.onPressAction: clicked()
            objectName: "backButton"
            Accessible.name: "Retour"
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Retour"
            ToolTip.delay: 600
            visible: bar.showBack
            contentItem: Icon {
                name: "arrow_back"
                color: Theme.textOnPrimary
            }
            onClicked: bar.backClicked()
        }
        Label {
            objectName: "titleLabel"
            text: bar.title
            color: Theme.textOnPrimary
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
            elide: Label.ElideRight
            Layout.fillWidth: true
            Layout.leftMargin: bar.showBack ? 0 : Theme.spacing
        }
    }
}
