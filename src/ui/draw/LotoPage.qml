import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// The draw page: the board of 90 numbers on the left; the game in play, the
// last three numbers, the logos and the keyboard entry on the right; the
// floating buttons at the bottom right. Every rule lives in the draw session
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
        // The organiser keeps the keyboard.
        if (page.Window.window)
            page.Window.window.requestActivate()
        focusEntry()
    }
    function focusEntry() {
        entryField.forceActiveFocus()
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
        Item {
            id: side
            x: body.width / 2
            width: body.width / 2
            height: body.height

            // The balls shrink on short windows so that everything stays in view.
            readonly property real ballScale: Math.max(0.5, Math.min(1,
                (height - headerPanel.height - nearWins.height - logos.height - entryBlock.height - 104) / 280))

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: Theme.spacing
                spacing: 0

                // Header panel.
                DrawHeaderPanel {
                    id: headerPanel
                    objectName: "headerPanel"
                    Layout.fillWidth: true
                    drawState: draw
                }

                // For the organiser only: the sold cards one number away from winning.
                Label {
                    id: nearWins
                    objectName: "nearWins"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: Theme.smallSpacing
                    visible: text.length > 0
                    text: draw.nearWinText
                    color: draw.nearWinCount > 0 ? page.orange : Theme.grey600
                    font.pixelSize: Theme.subheadingSize
                    font.bold: draw.nearWinCount > 0
                }

                Item { Layout.fillHeight: true }
                Rectangle { Layout.fillWidth: true; height: 3; radius: 1; color: Theme.drawSeparator }

                // The last three numbers.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: 240 * side.ballScale + 40
                    LastNumbers {
                        objectName: "balls"
                        anchors.centerIn: parent
                        drawState: draw
                        ballScale: side.ballScale
                        color: page.blue
                    }
                }

                Rectangle { Layout.fillWidth: true; height: 3; radius: 1; color: Theme.drawSeparator }
                Item { Layout.fillHeight: true }

                // Logos.
                LogosRow {
                    id: logos
                    objectName: "logosRow"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                    drawState: draw
                }

                // The winners of the game in play, as they are found, for the
                // organiser once the winner dialog is closed (tall windows only).
                ColumnLayout {
                    id: winnersBlock
                    objectName: "gameWinnersBlock"
                    visible: side.height >= 900
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: 0
                    Layout.topMargin: Theme.smallSpacing
                    spacing: 4
                    Label {
                        objectName: "gameWinnersTitle"
                        visible: winnersList.count > 0
                        text: "Carton(s) gagnant(s)"
                        color: page.orange
                        font.pixelSize: Theme.subheadingSize
                        font.bold: true
                    }
                    ListView {
                        id: winnersList
                        objectName: "gameWinners"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        model: draw.gameWinners
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {}
                        onCountChanged: positionViewAtEnd()
                        delegate: Label {
                            required property var modelData
                            objectName: "gameWinner_" + modelData.number
                            width: ListView.view.width
                            text: modelData.line
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Theme.subheadingSize
                            topPadding: 2
                            bottomPadding: 2
                        }
                    }
                }
                Item { Layout.fillHeight: true; visible: !winnersBlock.visible }

                // Keyboard entry.
                ColumnLayout {
                    id: entryBlock
                    spacing: 4
                    Label {
                        text: "N° tiré (clavier)"
                        color: Theme.grey600
                        font.pixelSize: Theme.subtitleSize
                    }
                    TextField {
                        id: entryField
                        objectName: "keyboardEntry"
                        Accessible.name: "N° tiré (clavier)"
                        Layout.preferredWidth: 180
                        placeholderText: "1-90"
                        placeholderTextColor: Theme.fieldHint
                        font.pixelSize: Theme.subheadingSize
                        leftPadding: 40
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                        background: Rectangle {
                            radius: 10
                            color: "transparent"
                            border.width: entryField.activeFocus ? 2 : 1
                            border.color: entryField.activeFocus ? Theme.primary : Theme.grey600
                        }
                        Icon {
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            name: "tag"
                            color: Theme.grey600
                        }
                        // A refused entry stays, selected, so that the organiser
                        // may correct it or type the next number over it.
                        onAccepted: {
                            if (draw.submitKeyboardEntry(text))
                                text = ""
                            else
                                selectAll()
                            forceActiveFocus()
                        }
                    }
                }

                PhoneSharePanel {
                    objectName: "phoneSharePanel"
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.smallSpacing
                    share: phones
                }
            }
        }
    }

    // ---- Floating buttons ----------------------------------------------------
    Row {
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
