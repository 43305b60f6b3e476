import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// The draw page: the board of 90 numbers on the left; the game in play, the
// last three numbers, the logos and the keyboard entry on the right; the
// floating buttons at the bottom right. Every rule lives in LotoPageState.
Page {
    id: page
    objectName: "lotoPage"

    readonly property alias drawState: draw
    readonly property color blue: "#2196f3"
    readonly property color orange: "#fb8c00"

    header: TitleBar {
        title: "Ferovine - Tirages"
        closesPage: false
        onBackClicked: page.requestLeave()
    }

    LotoPageState {
        id: draw
        objectName: "lotoPageState"
    }

    // Back navigation: straight out, unless a draw is under way.
    function requestLeave() {
        if (draw.drawInProgress)
            exitDialog.open()
        else
            leave()
    }
    function leave() {
        draw.closeBoxes()
        LotoAppState.pop()
    }
    function focusEntry() {
        entryField.forceActiveFocus()
    }

    // However the page is closed, its boxes are closed before the dashboard
    // opens them again.
    Connections {
        target: LotoAppState
        function onRouteStackChanged() {
            if (LotoAppState.currentRoute !== "/loto")
                draw.closeBoxes()
        }
    }

    StackView.onActivated: focusEntry()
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
        function onWinnerDialogRequested(lines) {
            winnerDialog.show(lines)
        }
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

            Grid {
                id: board
                objectName: "board"
                columns: 10
                spacing: 5
                x: (boardArea.width - width) / 2
                y: Math.max(10, (boardArea.height - height) / 2)

                Repeater {
                    model: draw.board
                    delegate: BoardCell {
                        // The roles reach the cell's own properties through the model.
                        required property var model
                        number: model.number
                        turned: model.turned
                        backColor: model.cellColor
                        objectName: "cell_" + number
                        width: boardArea.cellSize
                        height: boardArea.cellSize
                        frontColor: page.blue
                        fontSize: boardArea.width / 22.5
                        onClicked: draw.addNumber(number)
                    }
                }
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
                (height - headerPanel.height - logos.height - entryBlock.height - 96) / 280))

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: Theme.spacing
                spacing: 0

                // Header panel.
                Rectangle {
                    id: headerPanel
                    objectName: "headerPanel"
                    Layout.fillWidth: true
                    implicitHeight: headerColumn.implicitHeight + 2 * Theme.spacing
                    radius: Theme.radius
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: "#0d47a1" }
                        GradientStop { position: 1.0; color: "#2196f3" }
                    }

                    ColumnLayout {
                        id: headerColumn
                        anchors.fill: parent
                        anchors.margins: Theme.spacing
                        spacing: 6

                        RowLayout {
                            Layout.alignment: Qt.AlignHCenter
                            spacing: 10
                            Icon { name: "emoji_events"; color: "white"; size: 34 }
                            Label {
                                objectName: "headerTitle"
                                text: draw.headerTitle
                                color: "white"
                                font.pixelSize: 30
                                font.bold: true
                            }
                        }
                        Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(1, 1, 1, 0.4) }
                        RowLayout {
                            Layout.alignment: Qt.AlignHCenter
                            spacing: 10
                            Icon { name: "videogame_asset"; color: "white"; size: 28 }
                            Label {
                                objectName: "headerType"
                                text: draw.currentType
                                color: "white"
                                font.pixelSize: 25
                            }
                        }
                        Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(1, 1, 1, 0.4) }
                        Repeater {
                            objectName: "headerPrizes"
                            model: draw.headerPrizes
                            delegate: RowLayout {
                                required property string modelData
                                Layout.alignment: Qt.AlignHCenter
                                Layout.maximumWidth: headerColumn.width
                                spacing: 10
                                Icon { name: "card_giftcard"; color: "white"; size: 28 }
                                Label {
                                    Layout.fillWidth: true
                                    Layout.maximumWidth: headerColumn.width - 40
                                    text: modelData
                                    color: "white"
                                    font.pixelSize: 25
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    horizontalAlignment: Text.AlignHCenter
                                }
                            }
                        }
                    }
                }

                Item { Layout.fillHeight: true }
                Rectangle { Layout.fillWidth: true; height: 3; radius: 1; color: Theme.dark ? "#555" : "#cfd8dc" }

                // The last three numbers.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: 240 * side.ballScale + 40
                    Row {
                        objectName: "balls"
                        anchors.centerIn: parent
                        spacing: 25 * side.ballScale
                        NumberBall {
                            objectName: "thirdLastBall"
                            anchors.verticalCenter: parent.verticalCenter
                            number: draw.thirdLastNumber
                            diameter: 120 * side.ballScale
                            fontSize: 72 * side.ballScale
                            color: Qt.rgba(0.129, 0.588, 0.953, 0.6)
                        }
                        NumberBall {
                            objectName: "secondLastBall"
                            anchors.verticalCenter: parent.verticalCenter
                            number: draw.secondLastNumber
                            diameter: 180 * side.ballScale
                            fontSize: 108 * side.ballScale
                            color: Qt.rgba(0.129, 0.588, 0.953, 0.8)
                        }
                        NumberBall {
                            objectName: "lastBall"
                            anchors.verticalCenter: parent.verticalCenter
                            number: draw.lastNumber
                            diameter: 240 * side.ballScale
                            fontSize: 144 * side.ballScale
                            color: page.blue
                            animate: true
                        }
                    }
                }

                Rectangle { Layout.fillWidth: true; height: 3; radius: 1; color: Theme.dark ? "#555" : "#cfd8dc" }
                Item { Layout.fillHeight: true }

                // Logos.
                RowLayout {
                    id: logos
                    objectName: "logosRow"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                    spacing: 10
                    Image {
                        objectName: "associationLogo"
                        Layout.preferredWidth: 300
                        Layout.preferredHeight: 200
                        source: draw.pictureUrl
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                    PartnerCarousel {
                        objectName: "partnerCarousel"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 200
                        sources: draw.partnerLogoUrls
                    }
                }

                Item { Layout.fillHeight: true }

                // Keyboard entry.
                ColumnLayout {
                    id: entryBlock
                    spacing: 4
                    Label {
                        text: "N° tiré (clavier)"
                        color: Theme.grey600
                        font.pixelSize: 13
                    }
                    TextField {
                        id: entryField
                        objectName: "keyboardEntry"
                        Layout.preferredWidth: 180
                        placeholderText: "1-90"
                        font.pixelSize: 18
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
                        onAccepted: {
                            if (draw.submitKeyboardEntry(text)) {
                                text = ""
                                forceActiveFocus()
                            }
                        }
                    }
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
                { name: "reset", text: "! Reset partie !", icon: "refresh", color: Theme.danger, textColor: "white" },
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
            visible: draw.randomButton
            iconName: "casino"
            toolTip: "Tirage aléatoire"
            onClicked: draw.randomDraw()
        }
        DrawFloatingButton {
            objectName: "checkerButton"
            iconName: "how_to_reg"
            toolTip: "Vérifier un carton"
            onClicked: {
                draw.openChecker()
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
                draw.nextFreeGame(name === "reset")
                page.focusEntry()
            }
        }
        DrawFloatingButton {
            objectName: "nextGameButton"
            visible: !draw.freeDraw
            iconName: "skip_next"
            toolTip: "Partie suivante"
            onClicked: draw.showGameProgressDialog(true)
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
                    draw.editGame()
                    gameEditDialog.open()
                } else {
                    optionsDialog.open()
                }
            }
        }
    }

    // ---- Notices and dialogs -------------------------------------------------
    TransientNotice {
        id: notice
        objectName: "lotoNotice"
    }

    WinnerDialog {
        id: winnerDialog
        onClosed: page.focusEntry()
    }
    CardCheckerDialog {
        id: checkerDialog
        onClosed: page.focusEntry()
        cards: draw.checkerCards
        check: (value) => draw.isWinningCard(value)
    }
    GameProgressDialog {
        id: progressDialog
        onClosed: page.focusEntry()
        games: draw.progressGames
        marking: draw.progressMarking
        highlight: draw.progressHighlight
        onCancelClicked: draw.cancelGameProgress()
        onStartClicked: draw.confirmGameProgress()
        onFreeDrawClicked: draw.enterFreeDraw()
    }
    DrawsFinishedDialog {
        id: finishedDialog
        onClosed: page.focusEntry()
        onContinueClicked: draw.enterFreeDraw()
    }
    DrawOptionsDialog {
        id: optionsDialog
        onClosed: page.focusEntry()
        pageState: draw
    }
    GameEditDialog {
        id: gameEditDialog
        onClosed: page.focusEntry()
        pageState: draw
    }
    ExitConfirmationDialog {
        id: exitDialog
        onClosed: page.focusEntry()
        savedProgress: !draw.freeDraw
        onQuitClicked: page.leave()
    }
}
