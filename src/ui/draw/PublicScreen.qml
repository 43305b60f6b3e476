import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Ferovine

// The screen the hall watches (projector or TV): the board, the game in
// play, the last three numbers and the logos, bound to the organiser's draw
// state and without any control. Dark and large so that it reads from the
// back of a hall; it follows the theme colour and the drawn-numbers colour.
Window {
    id: screenWindow

    // The draw page's state (LotoPageState).
    property var drawState
    // The phone sharing (PhoneShareState): its address in a corner while on.
    property var phoneShare: null

    objectName: "publicScreen"
    title: "Ferovine - Écran public"
    color: Theme.publicScreenBackground
    width: 1280
    height: 720
    minimumWidth: 640
    minimumHeight: 360
    // A window of its own, not kept above the organiser's, that never takes
    // the keyboard from the organiser's entry.
    transientParent: null
    flags: Qt.Window | Qt.WindowDoesNotAcceptFocus

    // Full screen on a screen other than `organiserScreen` when there is
    // one; otherwise a normal window that can be dragged to the projector.
    function openBeside(organiserScreen) {
        const screens = Qt.application.screens
        let target = null
        for (let i = 0; i < screens.length; ++i) {
            if (!organiserScreen || screens[i].name !== organiserScreen.name) {
                target = screens[i]
                break
            }
        }
        if (target && screens.length > 1) {
            screen = target
            x = target.virtualX
            y = target.virtualY
            width = target.width
            height = target.height
            showFullScreen()
        } else {
            showNormal()
        }
        raise()
        // A window manager may put a window that does not take the keyboard
        // under the active one as it maps it: raised again once mapped.
        raiseAgain.restart()
    }
    Timer {
        id: raiseAgain
        interval: 150
        onTriggered: if (screenWindow.visible) screenWindow.raise()
    }

    // Banners waiting to be shown, one after the other, each for bannerTime.
    property var pendingBanners: []
    property int bannerTime: 4000
    readonly property alias bannerText: bannerLabel.text

    function showBanners(texts) {
        const pending = pendingBanners.slice()
        for (let i = 0; i < texts.length; ++i)
            pending.push(String(texts[i]))
        pendingBanners = pending
        if (!bannerTimer.running)
            nextBanner()
    }
    function nextBanner() {
        if (pendingBanners.length === 0) {
            banner.visible = false
            bannerLabel.text = ""
            return
        }
        bannerLabel.text = pendingBanners[0]
        pendingBanners = pendingBanners.slice(1)
        banner.visible = true
        bannerTimer.restart()
    }
    function clearBanners() {
        pendingBanners = []
        bannerTimer.stop()
        nextBanner()
    }

    Timer {
        id: bannerTimer
        interval: screenWindow.bannerTime
        onTriggered: screenWindow.nextBanner()
    }
    Connections {
        target: screenWindow.drawState
        function onPublicBannersRequested(banners) {
            screenWindow.showBanners(banners)
        }
        // A new game, a reset: the banners of winners no longer listed go.
        function onGameWinnersChanged() {
            if (screenWindow.drawState.publicWinners.length === 0)
                screenWindow.clearBanners()
        }
    }

    Item {
        id: stage
        anchors.fill: parent
        anchors.margins: unit * 2

        // One unit is 1/100 of the height: everything scales with the screen.
        readonly property real unit: screenWindow.height / 100
        readonly property real boardWidth: Math.min(width * 0.6, (height / 9) * 10)
        readonly property real cellSize: (boardWidth - 9 * board.spacing) / 10

        DrawBoard {
            id: board
            objectName: "publicBoard"
            drawState: screenWindow.drawState
            anchors.verticalCenter: parent.verticalCenter
            cellSize: Math.min(stage.cellSize, (stage.height - 8 * spacing) / 9)
            fontSize: cellSize * 0.5
            spacing: Math.max(4, stage.unit * 0.8)
            frontColor: Qt.darker(Theme.primary, 2.2)
            interactive: false
        }

        ColumnLayout {
            x: board.width + stage.unit * 3
            width: stage.width - x
            height: stage.height
            spacing: stage.unit * 2

            // The association, when its name or logo is set.
            RowLayout {
                objectName: "publicAssociation"
                visible: associationName.text.length > 0 || associationLogo.visible
                Layout.fillWidth: true
                spacing: stage.unit * 2
                Image {
                    id: associationLogo
                    objectName: "publicAssociationLogo"
                    visible: screenWindow.drawState ? screenWindow.drawState.picturePath.length > 0 : false
                    Layout.preferredHeight: stage.unit * 9
                    Layout.preferredWidth: stage.unit * 14
                    source: screenWindow.drawState ? screenWindow.drawState.pictureUrl : ""
                    fillMode: Image.PreserveAspectFit
                    horizontalAlignment: Image.AlignLeft
                    asynchronous: true
                }
                // A long name goes to two lines, then gets smaller.
                Text {
                    id: associationName
                    objectName: "publicAssociationName"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(implicitHeight, 2 * nameMetrics.height)
                    text: screenWindow.drawState ? screenWindow.drawState.associationName : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    fontSizeMode: Text.Fit
                    minimumPixelSize: stage.unit * 2.5
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.textOnPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: stage.unit * 5
                    font.bold: true
                    FontMetrics {
                        id: nameMetrics
                        font: associationName.font
                    }
                }
            }

            DrawHeaderPanel {
                objectName: "publicHeader"
                Layout.fillWidth: true
                drawState: screenWindow.drawState
                textScale: Math.max(1, stage.unit / 6)
                startColor: Qt.darker(Theme.primary, 1.8)
                endColor: Theme.primaryDeep
            }

            // The game's winning cards, in the order found.
            Text {
                objectName: "publicWinners"
                visible: text.length > 0
                Layout.fillWidth: true
                // « Carton gagnant : n° 5 », « Cartons gagnants : n° 5, 12 »: never
                // « Gagnants : 5 », which reads as five winners.
                readonly property var winners: screenWindow.drawState ? screenWindow.drawState.publicWinners : []
                text: winners.length === 0 ? ""
                      : (winners.length > 1 ? "Cartons gagnants : " : "Carton gagnant : ")
                        + winners.map(w => "n° " + w).join(", ")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.drawOrange
                font.family: Theme.fontFamily
                font.pixelSize: stage.unit * 4.5
                font.bold: true
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                LastNumbers {
                    objectName: "publicBalls"
                    anchors.centerIn: parent
                    drawState: screenWindow.drawState
                    color: Theme.primary
                    backdrop: Theme.publicScreenBackground
                    // As large as the room left allows.
                    ballScale: Math.max(0.3, Math.min(parent.height / 250, parent.width / 620))
                }
            }

            // The logos and, while the phones can connect, the invitation to
            // follow on a phone: side by side, below the balls.
            RowLayout {
                Layout.fillWidth: true
                spacing: stage.unit * 2
                LogosRow {
                    objectName: "publicLogos"
                    Layout.fillWidth: true
                    Layout.preferredHeight: logoHeight
                    Layout.alignment: Qt.AlignBottom
                    drawState: screenWindow.drawState
                    logoHeight: stage.height * 0.2
                    showAssociationLogo: !associationLogo.visible
                }
                Rectangle {
                    objectName: "publicPhoneShare"
                    visible: screenWindow.phoneShare !== null && screenWindow.phoneShare.listening
                    Layout.alignment: Qt.AlignBottom | Qt.AlignRight
                    Layout.preferredWidth: invitation.width + stage.unit * 2
                    Layout.preferredHeight: invitation.height + stage.unit * 2
                    radius: stage.unit
                    color: Theme.qrBackground
                    Column {
                        id: invitation
                        anchors.centerIn: parent
                        spacing: stage.unit * 0.5
                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: screenWindow.height * 0.16
                            height: width
                            source: screenWindow.phoneShare ? screenWindow.phoneShare.qrSource : ""
                            smooth: false
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Suivez le tirage sur votre téléphone"
                            color: Theme.qrText
                            font.pixelSize: Math.max(Theme.smallSize, screenWindow.height / 60)
                            font.bold: true
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: screenWindow.phoneShare ? screenWindow.phoneShare.address : ""
                            color: Theme.qrText
                            font.pixelSize: Math.max(Theme.screenFloorSize, screenWindow.height / 70)
                        }
                    }
                }
            }
        }
    }

    // « Carton n° 39 gagnant ! » across the screen, over the board.
    Rectangle {
        id: banner
        objectName: "publicWinnerBanner"
        visible: false
        anchors.centerIn: parent
        width: parent.width * 0.8
        height: bannerLabel.implicitHeight + parent.height * 0.08
        radius: parent.height * 0.03
        color: Theme.drawOrange
        border.color: Theme.textOnPrimary
        border.width: Math.max(2, parent.height / 200)
        Text {
            id: bannerLabel
            objectName: "publicWinnerBannerText"
            anchors.centerIn: parent
            width: parent.width * 0.92
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Theme.textOnPrimary
            font.family: Theme.fontFamily
            font.pixelSize: screenWindow.height * 0.1
            font.bold: true
        }
    }
}
