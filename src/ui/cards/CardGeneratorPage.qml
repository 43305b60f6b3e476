import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Dialogs
import Ferovine

// The cards page: the searchable list of cards, the current card pane and the
// five floating menu buttons. Every rule lives in CardGeneratorPageState.
ListFormPage {
    id: page

    objectName: "cardGeneratorPage"
    pageTitle: "Ferovine - générateur de cartons"
    ready: pageState.initialized && !pageState.busy
    itemCount: pageState.cardCount
    shownCount: pageState.shownCount
    markedCount: pageState.markedCount
    hasCurrent: pageState.hasCurrent
    searchHint: "Rechercher un carton..."
    emptyText: "Pour commencer, appuyez sur + .\nVous pouvez générer des cartons automatiquement, ou bien les ajouter manuellement."
    paneWidth: 4
    listName: "cardList"
    searchName: "cardSearch"
    noticeName: "cardsNotice"
    warningName: "cardsWarning"
    listBottomMargin: 0
    listReuseItems: true
    listModel: pageState.cards

    CardGeneratorPageState {
        id: pageState
        objectName: "cardGeneratorState"

        onNotify: (message, duration, icon, action) => {
            const options = { duration: duration }
            if (icon.length > 0)
                options.icon = icon
            if (action.length > 0)
                options.action = action
            page.notice.show(message, options)
        }
        onSaleDialogRequested: saleDialog.openSale()
        onDeleteConfirmationRequested: (question) => page.ask(question)
    }

    Shortcut {
        objectName: "quickSaleShortcut"
        sequence: "Ctrl+Shift+V"
        enabled: pageState.initialized && !pageState.busy && !quickSaleDialog.visible
        onActivated: quickSaleDialog.openQuick()
    }

    onSelectAllClicked: pageState.tapSelectAll()
    onSearchChanged: (text) => pageState.searchText = text
    onNoticeActionTriggered: pageState.undoShownDeletion()
    onNoticeClosed: pageState.noticeClosed()
    onWarningAnswered: (yes) => yes ? pageState.confirmDelete() : pageState.dismissDelete()

    rowDelegate: ListRow {
        id: cardRow
        required property int index
        required property var number
        required property string batch
        required property string cardState
        required property string buyer
        required property bool winner
        required property bool sold
        required property bool marked
        required property color badgeColor
        required property string planche
        objectName: "cardRow_" + number
        // A fixed height: the list scrolls through thousands of cards.
        height: 64
        lineSpacing: 0
        checkName: "cardCheck"
        rowMarked: marked
        rowTitle: "Carton #" + number
        trophy: winner
        detail: "N° Lot : " + batch
        // The planche the card belongs to (« Planche 12 · 3/6 »).
        detailTrailing: Label {
            objectName: "cardRowPlanche"
            visible: text.length > 0
            text: cardRow.planche
            color: Theme.grey600
            font.pixelSize: Theme.smallSize
        }
        note: sold ? "Acheteur : " + buyer : ""
        pillText: cardState
        pillColor: badgeColor
        onClicked: pageState.selectRow(index)
        onCheckClicked: pageState.toggleMark(index)
    }

    // ---- current card pane ----
    sidePane: Pane {
        objectName: "currentCardPane"
        anchors.fill: parent
        visible: pageState.hasCurrent
        Material.elevation: 4
        padding: 0
        background: Rectangle { radius: 15; color: Theme.surface; border.color: Theme.divider }

        // The buyer's section below the card comes into view when Tab reaches it.
        FocusFollower { flickable: cardScroll.contentItem }
        ScrollView {
            id: cardScroll
            anchors.fill: parent
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: parent.width
                spacing: Theme.spacing

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 64
                    radius: 15
                    color: Theme.selectionBand
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.spacing
                        spacing: Theme.smallSpacing
                        Icon { name: "grid_on"; color: Theme.primaryText }
                        Label {
                            objectName: "currentCardTitle"
                            Layout.fillWidth: true
                            text: "N° Lot : " + (pageState.currentCard.batch || "") + " - Carton # " + pageState.currentCard.number
                            textFormat: Text.PlainText
                            color: Theme.primaryText
                            font.bold: true
                            font.pixelSize: Theme.headlineSize
                            elide: Text.ElideRight
                        }
                    }
                }
                RowLayout {
                    Layout.leftMargin: Theme.spacing
                    Icon { name: "grid_on" }
                    Label { text: "Grille de jeu"; font.bold: true; font.pixelSize: Theme.subheadingSize }
                }
                CardFace {
                    Layout.alignment: Qt.AlignHCenter
                    visible: pageState.hasCurrent && pageState.currentCard.grid && pageState.currentCard.grid.length > 0
                    grid: pageState.currentCard.grid || []
                    title: pageState.currentCard.title || ""
                    batch: pageState.currentCard.batch || ""
                    number: pageState.currentCard.number
                    planche: pageState.currentPlanche
                    website: pageState.website
                    qrSource: pageState.hasCurrent ? pageState.currentQrSource() : ""
                }
                ColumnLayout {
                    objectName: "buyerSection"
                    visible: pageState.currentCard.sold === true
                    Layout.fillWidth: true
                    Layout.leftMargin: Theme.spacing
                    Layout.rightMargin: Theme.spacing
                    Layout.bottomMargin: Theme.spacing
                    spacing: Theme.smallSpacing
                    RowLayout {
                        Icon { name: "person" }
                        Label { text: "Informations acheteur"; font.bold: true; font.pixelSize: Theme.subheadingSize; Layout.fillWidth: true }
                        ToolButton {
                            objectName: "editBuyerButton"
                            Accessible.name: "Modifier l'acheteur"
                            Accessible.onPressAction: clicked()
                            contentItem: Icon { name: "edit"; color: Theme.primaryText }
                            onClicked: buyerDialog.openEdit()
                        }
                    }
                    Repeater {
                        model: [
                            { icon: "person", text: pageState.currentCard.buyer || "" },
                            { icon: "phone", text: pageState.currentCard.phone || "" },
                            { icon: "email", text: pageState.currentCard.email || "" },
                            { icon: "euro", text: pageState.currentCard.priceText || "" }
                        ]
                        delegate: RowLayout {
                            required property var modelData
                            Icon { name: modelData.icon; color: Theme.grey600 }
                            Label { objectName: "buyerLine_" + modelData.icon; text: modelData.text; textFormat: Text.PlainText }
                        }
                    }
                    MenuSeparator { visible: (pageState.currentCard.notes || "").length > 0; Layout.fillWidth: true }
                    RowLayout {
                        visible: (pageState.currentCard.notes || "").length > 0
                        Icon { name: "note"; color: Theme.grey600 }
                        Label { text: pageState.currentCard.notes || ""; wrapMode: Text.Wrap; Layout.fillWidth: true; textFormat: Text.PlainText }
                    }
                }
            }
        }
    }

    // ---- floating menu buttons ----
    floatingButtons: [
        FloatingMenuButton {
            objectName: "createMenu"
            toolTip: "Créer des cartons"
            icon: "add"
            color: Theme.success
            actions: [
                { name: "batch", text: "Générer un lot de cartons", icon: "casino" },
                { name: "manual", text: "Saisir un carton manuellement", icon: "edit_note" }
            ]
            onTriggered: (name) => name === "batch" ? batchDialog.open() : manualDialog.openManual()
        },
        FloatingMenuButton {
            objectName: "deleteMenu"
            toolTip: "Supprimer"
            icon: "delete"
            color: Theme.danger
            actions: [
                { name: "deleteMarked", text: "Supprimer carton(s) sélectionné(s)", icon: "delete_outline", visible: pageState.hasCurrent },
                { name: "deleteAll", text: "! Supprimer tous les cartons !", icon: "delete", iconColor: Theme.danger }
            ]
            onTriggered: (name) => name === "deleteAll" ? pageState.requestDeleteAll() : pageState.requestDeleteMarked()
        },
        FloatingMenuButton {
            objectName: "exchangeMenu"
            toolTip: "Exporter ou importer les cartons"
            icon: "import_export"
            actions: [
                { name: "export", text: "Exporter les cartons", icon: "upload" },
                { name: "import", text: "Importer les cartons", icon: "download" }
            ]
            onTriggered: (name) => name === "export" ? exportDialog.open() : importDialog.open()
        },
        FloatingMenuButton {
            objectName: "printMenu"
            toolTip: "Imprimer"
            icon: "print"
            actions: [
                { name: "printMarked", text: "Carton(s) sélectionné(s)", icon: "check_box" },
                { name: "printNew", text: "Nouveaux uniquement", icon: "fiber_new" },
                { name: "printAll", text: "Tous les cartons", icon: "select_all" },
                { name: "printLayout", text: pageState.printLayoutText, icon: pageState.sixPerPage ? "view_module" : "view_agenda" }
            ]
            onTriggered: (name) => {
                if (name === "printMarked")
                    pageState.printSelected()
                else if (name === "printNew")
                    pageState.printNew()
                else if (name === "printLayout")
                    pageState.sixPerPage = !pageState.sixPerPage
                else
                    pageState.printAll()
            }
        },
        FloatingMenuButton {
            objectName: "saleMenu"
            toolTip: "Vente"
            icon: "euro"
            actions: [
                { name: "sell", text: "Marquer le(s) carton(s) vendu(s)", icon: "sell", color: Theme.info, textColor: Theme.textOnPrimary },
                { name: "unsell", text: "Annuler la vente", icon: "money_off", color: Theme.danger, textColor: Theme.textOnPrimary },
                { name: "quickSale", text: "Vente rapide (Ctrl+Maj+V)", icon: "point_of_sale" }
            ]
            onTriggered: (name) => {
                if (name === "sell")
                    pageState.startSale()
                else if (name === "quickSale")
                    quickSaleDialog.openQuick()
                else if (pageState.cancelAsksWholeSale())
                    wholeSaleQuestion.ask()
                else
                    pageState.cancelSale()
            }
        }
    ]

    // ---- loading view and dialogs ----
    pageContent: [
        ColumnLayout {
            objectName: "loadingView"
            anchors.centerIn: parent
            visible: !pageState.initialized || pageState.busy
            spacing: Theme.spacing
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: parent.visible
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "Chargement des données..."
                font.pixelSize: Theme.bodySize
            }
            ProgressBar {
                objectName: "loadingProgress"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 320
                visible: pageState.progressTotal > 0
                from: 0
                to: Math.max(1, pageState.progressTotal)
                value: pageState.progressValue
            }
            Label {
                objectName: "loadingProgressText"
                Layout.alignment: Qt.AlignHCenter
                visible: pageState.progressTotal > 0
                text: pageState.progressValue + " / " + pageState.progressTotal
                color: Theme.grey600
            }
        },
        FolderDialog {
            id: exportDialog
            onAccepted: pageState.exportCards(selectedFolder)
        },
        FileDialog {
            id: importDialog
            nameFilters: ["JSON (*.json)"]
            onAccepted: pageState.importCards(selectedFile)
        },
        BatchDialog {
            id: batchDialog
            cardsState: pageState
        },
        ManualCardDialog {
            id: manualDialog
            cardsState: pageState
        },
        BuyerDialog {
            id: saleDialog
            objectName: "saleDialog"
            cardsState: pageState
            function openSale() {
                title = pageState.saleTitle()
                fill({ price: pageState.defaultPriceText() })
                open()
            }
            onClosed: pageState.finishSale(entered)
        },
        QuickSaleDialog {
            id: quickSaleDialog
            cardsState: pageState
        },
        // A card sold at the door with others: the whole sale, or the marked cards only.
        ConfirmationDialog {
            id: wholeSaleQuestion
            objectName: "wholeSaleQuestion"
            title: "Annuler la vente"
            message: "Ce carton a été vendu avec d'autres au même tarif. Annuler toute la vente ?"
            confirmText: "Toute la vente"
            cancelText: "Ce(s) carton(s) seulement"
            dangerous: true
            onAnswered: (yes) => pageState.cancelDoorSale(yes)
        },
        BuyerDialog {
            id: buyerDialog
            objectName: "buyerDialog"
            cardsState: pageState
            editing: true
            title: "Modifier les informations"
            function openEdit() {
                fill(pageState.buyerFields())
                open()
            }
            onClosed: if (entered) pageState.editBuyer(entered)
        }
    ]
}
