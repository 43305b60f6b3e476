import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ferovine

// The draw page: the board of 90 numbers on the left; the game in play, the
// last three numbers, the winners, the logos, the phones' sharing and the
// keyboard entry on the right (DrawSideColumn); the floating buttons at the
// bottom right. Every rule lives in the draw session
// behind LotoPageState.
Page {
    id: page
    objectName: "lotoPage"
    Accessible.name: "Ferovine - Tirages"

    readonly property alias drawState: draw
    readonly property color blue: Theme.drawBlue
    readonly property color orange: Theme.drawOrange

    header: TitleBar {
        title: "Ferovine - Tirages"
        closesPage: false
        onBackClicked: page.requestLeave()
    }

    LotoPageState {
        id: draw
        objectName: "lotoPageState"
    }
    // The players' phones follow this page's draw while the switch is on.
    PhoneShareState {
        id: phones
        objectName: "phoneShareState"
        page: draw
    }

    // Back navigation: straight out, unless a draw is under way.
    function requestLeave() {
        if (draw.drawInProgress)
            exitDialog.open()
        else
            leave()
    }
    function leave() {
        publicScreen.close()
        phones.close()
        draw.closeBoxes()
        LotoAppState.pop()
    }
    // Opens the hall's screen, or closes it when it is open.
    function togglePublicScreen() {
        if (publicScreen.visible)
            publicScreen.close()
        else
            publicScreen.openBeside(page.Window.window ? page.Window.window.screen : null)
        // The organiser keeps the keyboard: the hall's window never takes it,
        // and activating the organiser's window again would bring it back
        // over the hall's when both share a screen.
        if (page.Window.window && !page.Window.window.active)
            page.Window.window.requestActivate()
        focusEntry()
    }
    // The keyboard goes back to the entry field, unless one of the page's
    // dialogs is open: the page's activation or a late call would otherwise
    // take it from the dialog, and Tab would then walk the page behind it.
    readonly property var dialogs: [winnerDialog, checkerDialog, scannerDialog, progressDialog,
        finishedDialog, optionsDialog, gameEditDialog, exitDialog]
    function focusEntry() {
        if (!dialogs.some(d => d.visible))
            side.focusEntry()
    }

    // However the page is closed, its boxes are closed before the dashboard
    // opens them again.
    Connections {
        target: LotoAppState
        function onRouteStackChanged() {
            if (LotoAppState.currentRoute !== "/loto") {
                publicScreen.close()
                phones.close()
                draw.closeBoxes()
            }
        }
    }

    StackView.onActivated: focusEntry()

    Shortcut {
        objectName: "publicScreenShortcut"
        sequence: "Ctrl+E"
        context: Qt.ApplicationShortcut
        enabled: page.StackView.status === StackView.Active
        onActivated: page.togglePublicScreen()
    }
    Component.onCompleted: Qt.callLater(focusEntry)

    Connections {
        target: draw
        function onNotice(text, resetStyle) {
            notice.show(text, {
                icon: resetStyle ? "refresh" : "info",
                color: resetStyle ? page.orange : Theme.info
            })
        }
        function onStorageFailed(message) {
            notice.show(message, { icon: "error", color: Theme.danger, duration: 6000 })
        }
        // Winners found while the dialog is open are added to its lines.
        function onWinnerDialogRequested(lines) {
            winnerDialog.open()
        }
        // A number drawn while the checker is open shows on its card at once.
        function onDrawChanged() {
            checkerDialog.refresh()
        }
    }

    Connections {
        target: draw.progress
        function onProgressDialogRequested() {
            progressDialog.summary = false
            progressDialog.open()
        }
        function onSummaryDialogRequested() {
            progressDialog.summary = true
            progressDialog.open()
        }
        function onDrawsFinishedDialogRequested() {
            finishedDialog.open()
        }
    }

    Item {
        id: body
        anchors.fill: parent

        // ---- Board (left half) --------------------------------------------
        Flickable {
            id: boardArea
            objectName: "boardArea"
            width: body.width / 2
            height: body.height
            contentWidth: width
            contentHeight: Math.max(height, board.height + 20)
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            readonly property real cellSize: (width - 20 - 9 * 5) / 10

            DrawBoard {
                id: board
                objectName: "board"
                drawState: draw
                x: (boardArea.width - width) / 2
                y: Math.max(10, (boardArea.height - height) / 2)
                spacing: 5
                cellSize: boardArea.cellSize
                fontSize: boardArea.width / 22.5
                frontColor: page.blue
                onCellClicked: (number) => draw.addNumber(number)
            }
        }

        // ---- Right half ------------------------------------------------------
        DrawSideColumn {
            id: side
            x: body.width / 2
            width: body.width / 2
            height: body.height
            drawState: draw
            phoneShare: phones
            announcement: announcer.message
            reservedRight: floatingButtons.width + Theme.spacing
            reservedHeight: floatingButtons.height
        }
    }

    // ---- Floating buttons ----------------------------------------------------
    Row {
        id: floatingButtons
        objectName: "floatingButtons"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
        spacing: 10

        FloatingMenuButton {
            objectName: "undoMenu"
            icon: "undo"
            toolTip: "Annuler/Reset"
            actions: [
                { name: "reset", text: "! Reset partie !", icon: "refresh", color: Theme.danger, textColor: Theme.textOnPrimary },
                { name: "undo", text: "Annuler dernier tirage", icon: "undo" }
            ]
            onTriggered: (name) => {
                if (name === "reset")
                    draw.resetGame()
                else
                    draw.undoLastNumber()
                page.focusEntry()
            }
        }
        DrawFloatingButton {
            objectName: "randomButton"
            visible: draw.options.randomButton
            iconName: "casino"
            toolTip: "Tirage aléatoire"
            Accessible.description: announcer.message
            onClicked: draw.randomDraw()
        }
        DrawFloatingButton {
            objectName: "publicScreenButton"
            iconName: publicScreen.visible ? "cancel_presentation" : "present_to_all"
            toolTip: publicScreen.visible ? "Fermer l'écran public (Ctrl+E)" : "Écran public (Ctrl+E)"
            onClicked: page.togglePublicScreen()
        }
        DrawFloatingButton {
            objectName: "checkerButton"
            iconName: "how_to_reg"
            toolTip: "Vérifier un carton"
            onClicked: {
                draw.checker.open()
                checkerDialog.open()
            }
        }
        FloatingMenuButton {
            objectName: "nextFreeMenu"
            visible: draw.freeDraw
            icon: "skip_next"
            toolTip: "Tirage suivant"
            actions: [
                { name: "reset", text: "Tirage suivant (remise à 0)", icon: "refresh" },
                { name: "keep", text: "Tirage suivant (conserver numéros)", icon: "save" }
            ]
            onTriggered: (name) => {
                draw.progress.nextFreeGame(name === "reset")
                page.focusEntry()
            }
        }
        DrawFloatingButton {
            objectName: "nextGameButton"
            visible: !draw.freeDraw
            iconName: "skip_next"
            toolTip: "Partie suivante"
            onClicked: draw.progress.show(true)
        }
        FloatingMenuButton {
            objectName: "pageMenu"
            icon: "menu"
            toolTip: "Menu"
            actions: [
                { name: "edit", text: "Editer les infos de la partie", icon: "edit" },
                { name: "options", text: "Options", icon: "settings" }
            ]
            onTriggered: (name) => {
                if (name === "edit") {
                    draw.gameEdit.open()
                    gameEditDialog.open()
                } else {
                    optionsDialog.open()
                }
            }
        }
    }

    // ---- The hall's screen ---------------------------------------------------
    PublicScreen {
        id: publicScreen
        drawState: draw
        phoneShare: phones
    }
    // Closing the organiser's window closes the hall's too: the application
    // must not go on running behind a projector.
    Connections {
        target: page.Window.window
        function onVisibleChanged() {
            if (page.Window.window && !page.Window.window.visible)
                publicScreen.close()
        }
    }

    // ---- Notices and dialogs -------------------------------------------------
    // Each draw and its winners, said by a screen reader.
    DrawAnnouncer {
        id: announcer
        objectName: "drawAnnouncer"
        drawState: draw
    }

    TransientNotice {
        id: notice
        objectName: "lotoNotice"
    }

    WinnerDialog {
        id: winnerDialog
        lines: draw.winnerLines
        onClosed: {
            draw.winnerDialogClosed()
            page.focusEntry()
        }
    }
    CardCheckerDialog {
        id: checkerDialog
        onClosed: page.focusEntry()
        cards: draw.checker.cards
        onSearched: (text) => draw.checker.search = text
        check: (value) => draw.checker.isWinningCard(value)
        describe: (value) => draw.checker.describeCard(value)
        drawnColor: draw.drawnColor
        onScanRequested: scannerDialog.open()
    }
    ScannerDialog {
        id: scannerDialog
        resolve: (text) => draw.checker.scannedCode(text)
        onCardScanned: (value) => checkerDialog.showCard(value)
    }

    GameProgressDialog {
        id: progressDialog
        onClosed: page.focusEntry()
        games: draw.progress.games
        marking: draw.progress.marking
        highlight: draw.progress.highlight
        onCancelClicked: draw.progress.cancel()
        onStartClicked: draw.progress.confirm()
        onFreeDrawClicked: draw.progress.enterFreeDraw()
    }
    DrawsFinishedDialog {
        id: finishedDialog
        onClosed: page.focusEntry()
        onContinueClicked: draw.progress.enterFreeDraw()
    }
    DrawOptionsDialog {
        id: optionsDialog
        onClosed: page.focusEntry()
        pageState: draw.options
    }
    GameEditDialog {
        id: gameEditDialog
        onClosed: page.focusEntry()
        pageState: draw.gameEdit
    }
    ExitConfirmationDialog {
        id: exitDialog
        onClosed: page.focusEntry()
        savedProgress: !draw.freeDraw
        onQuitClicked: page.leave()
    }
}
