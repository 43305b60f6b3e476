import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Dialogs
import Ferovine

// The game editor: the games of the evening and the form of the current game.
// Every rule lives in EditorPageState.
ListFormPage {
    id: page

    objectName: "editorPage"
    pageTitle: "Ferovine - éditeur de parties"
    itemCount: pageState.gameCount
    shownCount: pageState.shownCount
    markedCount: pageState.markedCount
    hasCurrent: pageState.hasCurrent
    hasChanges: pageState.hasChanges
    searchHint: "Rechercher une partie..."
    emptyText: "Pour commencer, appuyez sur + pour créer une partie.\nVous pourrez y renseigner le type de partie, les lots,..."
    listModel: pageState.games

    readonly property var game: pageState.currentGame
    // The state chosen while the information dialog is shown.
    property string pendingState

    EditorPageState {
        id: pageState
        objectName: "editorState"
        onNotify: (message, duration, icon, undoable) => {
            page.notice.show(message, undoable ? { duration: duration, icon: icon, action: "Annuler" }
                                               : { duration: duration, icon: icon })
        }
        onDeleteConfirmationRequested: (question) => page.ask(question)
    }

    onSelectAllClicked: pageState.tapSelectAll()
    onSearchChanged: (text) => pageState.searchText = text
    onSaveRequested: pageState.save()
    onDiscardRequested: pageState.discard()
    onNoticeActionTriggered: pageState.undoShownDeletion()
    onNoticeClosed: pageState.noticeClosed()
    onWarningAnswered: (yes) => yes ? pageState.confirmDelete() : pageState.dismissDelete()

    rowDelegate: ListRow {
        required property int index
        required property var number
        required property string title
        required property string gameType
        required property string prize
        required property string stateLabel
        required property color stateColor
        required property bool hasWinner
        required property bool marked
        objectName: "gameRow_" + index
        checkName: "gameCheck"
        rowMarked: marked
        rowTitle: title
        trophy: hasWinner
        detail: "Type : " + gameType
        note: prize.length > 0 ? "Lot(s) : " + prize : ""
        pillText: stateLabel
        pillColor: stateColor
        onClicked: pageState.selectRow(index)
        onCheckClicked: pageState.toggleMark(index)
    }

    floatingButtons: [
        RoundButton {
            id: addButton
            Accessible.onPressAction: clicked()
            objectName: "addButton"
            Accessible.name: "Ajouter une partie"
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Ajouter une partie"
            ToolTip.delay: 600
            width: 64
            height: 64
            Material.background: Theme.success
            Material.elevation: 6
            contentItem: Icon { name: "add"; color: Theme.textOnPrimary; size: 28 }
            FocusRing { round: true; active: addButton.visualFocus }
            onClicked: pageState.addGame()
        },
        FloatingMenuButton {
            objectName: "deleteMenu"
            toolTip: "Supprimer"
            icon: "delete"
            color: Theme.danger
            actions: [
                { name: "deleteMarked", text: "Supprimer les parties sélectionnées", icon: "delete_outline",
                  visible: pageState.markedCount > 0 }
            ]
            onTriggered: pageState.requestDelete()
        },
        FloatingMenuButton {
            objectName: "exchangeMenu"
            toolTip: "Exporter ou importer les tirages"
            icon: "import_export"
            actions: [
                { name: "export", text: "Exporter les tirages", icon: "upload" },
                { name: "import", text: "Importer les tirages", icon: "download" }
            ]
            onTriggered: (name) => name === "export" ? exportDialog.open() : importDialog.open()
        }
    ]

    // ---- form of the current game ----
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: Theme.smallSpacing
        Icon { name: "emoji_events"; color: Theme.primaryText; size: 32 }
        Label {
            objectName: "gameTitle"
            text: "Partie " + (page.game.number !== undefined ? page.game.number : "")
            color: Theme.primaryText
            font.pixelSize: Theme.largeTitleSize
            font.bold: true
        }
    }

    FormCard {
        title: "Type de partie"
        icon: "category"
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            ChoiceBox {
                id: typeBox
                objectName: "typeBox"
                Accessible.name: "Type de partie"
                Layout.preferredWidth: 260
                model: pageState.gameTypes
                currentIndex: page.game.typeIndex !== undefined ? page.game.typeIndex : -1
                onActivated: (index) => pageState.setType(pageState.gameTypes[index])
            }
            TextField {
                objectName: "typeManualField"
                Accessible.name: "Type de partie (précision)"
                Layout.fillWidth: true
                visible: page.game.type === pageState.otherType
                placeholderText: "Préciser"
                placeholderTextColor: Theme.fieldHint
                text: pageState.typeManualField
                onTextEdited: pageState.typeManualField = text
            }
        }
    }

    FormCard {
        title: "État et options"
        icon: "settings"
        RowLayout {
            spacing: Theme.smallSpacing
            Icon { name: "flag"; color: Theme.grey600 }
            Label { text: "État :"; font.pixelSize: Theme.bodySize }
            ChoiceBox {
                id: stateBox
                objectName: "stateBox"
                Accessible.name: "État"
                Layout.preferredWidth: 220
                model: pageState.gameStates
                currentIndex: page.game.stateIndex !== undefined ? page.game.stateIndex : -1
                displayText: currentIndex >= 0 ? pageState.gameStateLabels[currentIndex] : ""
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index
                    width: ListView.view.width
                    text: pageState.gameStateLabels[index]
                    Accessible.onPressAction: clicked()
                    contentItem: Row {
                        spacing: 10
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 12; height: 12; radius: 6
                            color: pageState.gameStateColors[index]
                        }
                        Label { text: pageState.gameStateLabels[index] }
                    }
                }
                onActivated: (index) => page.chooseState(pageState.gameStates[index])
            }
        }
        RowLayout {
            spacing: Theme.smallSpacing
            Icon { name: "refresh"; color: Theme.grey600 }
            Label {
                text: "Remise à zéro des tirages"
                font.pixelSize: Theme.bodySize
                ToolTip.visible: resetHover.hovered
                ToolTip.text: "Les numéros tirés seront remis à 0 au début de cette partie"
                HoverHandler { id: resetHover }
            }
            CheckBox {
                Accessible.onPressAction: { toggle(); clicked() }
                Accessible.onToggleAction: { toggle(); clicked() }
                objectName: "resetGameBox"
                Accessible.name: "Remise à zéro des tirages"
                checked: page.game.resetGame === true
                onClicked: pageState.setResetGame(checked)
            }
        }
    }

    FormCard {
        title: "Lots à gagner"
        icon: "card_giftcard"
        TextField {
            objectName: "prizeField"
            Accessible.name: "Lots à gagner (texte libre)"
            Layout.fillWidth: true
            placeholderText: "Renseigner le lot (texte libre)"
            placeholderTextColor: Theme.fieldHint
            leftPadding: 40
            text: pageState.prizeField
            onTextEdited: pageState.prizeField = text
            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "notes"
                color: Theme.grey600
            }
        }
        Label {
            text: "Ou sélection des lots référencés :"
            font.bold: true
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            visible: pageState.prizeChips.length > 0
            Repeater {
                model: pageState.prizeChips
                delegate: Button {
                    required property var modelData
                    Accessible.onPressAction: clicked()
                    objectName: "prizeChip_" + modelData.name
                    text: modelData.name
                    Accessible.checkable: true
                    Accessible.checked: modelData.selected
                    flat: !modelData.selected
                    highlighted: modelData.selected
                    icon.width: 0
                    contentItem: Row {
                        spacing: 6
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: modelData.selected ? "check_circle" : "radio_button_unchecked"
                            size: 18
                            color: modelData.selected ? Theme.inkOn(Theme.primaryText) : Theme.primaryText
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.name
                            textFormat: Text.PlainText
                            color: modelData.selected ? Theme.inkOn(Theme.primaryText) : Material.foreground
                        }
                    }
                    onClicked: pageState.togglePrize(modelData.id)
                }
            }
        }
        Label {
            visible: pageState.prizeChips.length === 0
            text: "Aucun lot disponible. Créez des lots dans l'éditeur de lots."
            color: Theme.grey600
            font.italic: true
        }
        Pane {
            objectName: "selectedPrizes"
            Layout.fillWidth: true
            visible: pageState.selectedPrizes.length > 0
            background: Rectangle { color: Theme.selectionBand; radius: Theme.smallRadius }
            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 4
                Label { text: "Lots sélectionnés :"; font.bold: true }
                Repeater {
                    model: pageState.selectedPrizes
                    delegate: Row {
                        required property var modelData
                        spacing: 6
                        Icon { name: "emoji_events"; color: Theme.trophy; size: 18 }
                        Label { text: modelData.name + " (" + modelData.price + ")"; textFormat: Text.PlainText }
                    }
                }
            }
        }
    }

    FormCard {
        title: "Numéros tirés"
        icon: "format_list_numbered"
        Label {
            visible: !page.game.drawnNumbers || page.game.drawnNumbers.length === 0
            text: "Aucun numéro tiré pour cette partie"
            color: Theme.grey600
            font.italic: true
        }
        Flow {
            objectName: "drawnNumbers"
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: page.game.drawnNumbers ? page.game.drawnNumbers : []
                delegate: Rectangle {
                    required property var modelData
                    width: 44
                    height: 32
                    radius: 16
                    color: page.game.done ? Theme.numberBadgeDone : Theme.numberBadge
                    Label {
                        anchors.centerIn: parent
                        text: modelData
                        font.bold: true
                        color: page.game.done ? Theme.grey600 : Theme.numberBadgeText
                    }
                }
            }
        }
    }

    Pane {
        objectName: "winnerCard"
        Layout.fillWidth: true
        visible: page.game.winner !== undefined && page.game.winner.length > 0
        background: Rectangle { color: Theme.warningLight; radius: Theme.radius }
        RowLayout {
            spacing: Theme.smallSpacing
            Icon { name: "emoji_events"; color: Theme.trophy }
            Label {
                text: "Carton gagnant : " + (page.game.winner !== undefined ? page.game.winner : "")
                color: Theme.winnerInk
                font.bold: true
            }
        }
    }

    Item { Layout.preferredHeight: 96 }

    function chooseState(value) {
        if (pageState.needsDraftNotice(value)) {
            page.pendingState = value
            infoDialog.open()
        } else {
            pageState.setGameState(value)
        }
    }

    DraftInfoDialog {
        id: infoDialog
        // Whichever way it closes, the change goes on.
        onClosed: pageState.setGameState(page.pendingState)
    }

    FolderDialog {
        id: exportDialog
        onAccepted: pageState.exportDraws(selectedFolder)
    }
    FileDialog {
        id: importDialog
        nameFilters: ["JSON (*.json)"]
        onAccepted: pageState.importDraws(selectedFile)
    }
}
