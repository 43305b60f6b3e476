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

    onSelectAllClicked: pageState.tapSelectAll()
    onSearchChanged: (text) => pageState.searchText = text
    onNoticeActionTriggered: pageState.undoShownDeletion()
    onNoticeClosed: pageState.noticeClosed()
    onWarningAnswered: (yes) => yes ? pageState.confirmDelete() : pageState.dismissDelete()

    rowDelegate: ItemDelegate {
        id: row
        required property int index
        required property var number
        required property string batch
        required property string cardState
        required property string buyer
        required property bool winner
        required property bool sold
        required property bool marked
        required property color badgeColor
        objectName: "cardRow_" + number
        width: ListView.view.width
        height: 64
        padding: 4
        onClicked: pageState.selectRow(index)
        background: Rectangle {
            color: row.marked ? Theme.selectionBand : "transparent"
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.divider
            }
        }
        contentItem: RowLayout {
            spacing: Theme.smallSpacing
            CheckBox {
                objectName: "cardCheck"
                checked: row.marked
                onClicked: pageState.toggleMark(row.index)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                RowLayout {
                    spacing: 4
                    Label {
                        text: "Carton #" + row.number
                        font.bold: true
                        font.pixelSize: Theme.bodySize
                    }
                    Icon {
                        visible: row.winner
                        name: "emoji_events"
                        color: Theme.trophy
                        size: 18
                    }
                }
                Label {
                    text: "N° Lot : " + row.batch
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.smallSize
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Label {
                    visible: row.sold
                    text: "Acheteur : " + row.buyer
                    textFormat: Text.PlainText
                    color: Theme.successText
                    font.italic: true
                    font.pixelSize: Theme.smallSize
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            Rectangle {
                radius: 12
                color: Theme.underWhite(row.badgeColor)
                implicitWidth: badge.implicitWidth + 16
                implicitHeight: badge.implicitHeight + 6
                Label {
                    id: badge
                    anchors.centerIn: parent
                    text: row.cardState
                    color: Theme.textOnPrimary
                    font.pixelSize: 12
                }
            }
        }
    }

    // ---- current card pane ----
    sidePane: Pane {
        objectName: "currentCardPane"
        anchors.fill: parent
        visible: pageState.hasCurrent
        Material.elevation: 4
        padding: 0
        background: Rectangle { radius: 15; color: Theme.surface; border.color: Theme.divider }

        ScrollView {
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
                        Icon { name: "grid_on"; color: Theme.primary }
                        Label {
                            objectName: "currentCardTitle"
                            Layout.fillWidth: true
                            text: "N° Lot : " + (pageState.currentCard.batch || "") + " - Carton # " + pageState.currentCard.number
                            textFormat: Text.PlainText
                            color: Theme.primary
                            font.bold: true
                            font.pixelSize: 24
                            elide: Text.ElideRight
                        }
                    }
                }
                RowLayout {
                    Layout.leftMargin: Theme.spacing
                    Icon { name: "grid_on" }
                    Label { text: "Grille de jeu"; font.bold: true; font.pixelSize: 18 }
                }
                CardFace {
                    Layout.alignment: Qt.AlignHCenter
                    visible: pageState.hasCurrent && pageState.currentCard.grid && pageState.currentCard.grid.length > 0
                    grid: pageState.currentCard.grid || []
                    title: pageState.currentCard.title || ""
                    batch: pageState.currentCard.batch || ""
                    number: pageState.currentCard.number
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
                        Label { text: "Informations acheteur"; font.bold: true; font.pixelSize: 18; Layout.fillWidth: true }
                        ToolButton {
                            objectName: "editBuyerButton"
                            contentItem: Icon { name: "edit"; color: Theme.primary }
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
            icon: "import_export"
            actions: [
                { name: "export", text: "Exporter les cartons", icon: "upload" },
                { name: "import", text: "Importer les cartons", icon: "download" }
            ]
            onTriggered: (name) => name === "export" ? exportDialog.open() : importDialog.open()
        },
        FloatingMenuButton {
            objectName: "printMenu"
            icon: "print"
            actions: [
                { name: "printMarked", text: "Carton(s) sélectionné(s)", icon: "check_box" },
                { name: "printNew", text: "Nouveaux uniquement", icon: "fiber_new" },
                { name: "printAll", text: "Tous les cartons", icon: "select_all" }
            ]
            onTriggered: (name) => name === "printMarked" ? pageState.printSelected()
                                  : name === "printNew" ? pageState.printNew() : pageState.printAll()
        },
        FloatingMenuButton {
            objectName: "saleMenu"
            icon: "euro"
            actions: [
                { name: "sell", text: "Marquer le(s) carton(s) vendu(s)", icon: "sell", color: Theme.info, textColor: Theme.textOnPrimary },
                { name: "unsell", text: "Annuler la vente", icon: "money_off", color: Theme.danger, textColor: Theme.textOnPrimary }
            ]
            onTriggered: (name) => name === "sell" ? pageState.startSale() : pageState.cancelSale()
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
        // ---- batch dialog ----
        FerovineDialog {
            id: batchDialog
            objectName: "batchDialog"
            modal: true
            // Centred in the window, not on the page's content.
            parent: Overlay.overlay
            anchors.centerIn: parent
            title: "Création d'un lot de carton"
            // The dialog takes its size from the implicit size of its content.
            GridLayout {
                columns: 2
                columnSpacing: Theme.spacing
                rowSpacing: Theme.smallSpacing
                Label { text: "Numéro de lot :" }
                TextField {
                    objectName: "batchField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 280
                    placeholderText: "Ex : 2024-001"
                    placeholderTextColor: Theme.fieldHint
                    text: pageState.batchField
                    onTextEdited: pageState.batchField = text
                }
                Label { text: "Nombre de cartons :" }
                TextField {
                    id: countField
                    objectName: "countField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 280
                    placeholderText: "Entrez un nombre (1 à 10.000)"
                    placeholderTextColor: Theme.fieldHint
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    text: pageState.countField
                    onTextEdited: {
                        pageState.countField = text
                        if (text !== pageState.countField) {
                            text = pageState.countField
                            cursorPosition = text.length
                        }
                    }
                }
            }
            footer: DialogButtonBox {
                // Text of the flat buttons: the theme colour, deep enough to read.
                Material.foreground: Theme.primaryText
                Button { text: "Annuler"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
                Button {
                    objectName: "generateButton"
                    text: "Générer"
                    Material.background: Theme.primaryButton
                    Material.foreground: Theme.textOnPrimary
                    onClicked: if (pageState.generateFromDialog()) batchDialog.close()
                }
                onRejected: batchDialog.close()
            }
        },
        // ---- manual entry dialog ----
        FerovineDialog {
            id: manualDialog
            objectName: "manualDialog"
            modal: true
            // Centred in the window, not on the page's content.
            parent: Overlay.overlay
            anchors.centerIn: parent
            title: "Création manuelle d'un carton"
            property var cells: []

            function openManual() {
                manualNumber.text = String(pageState.nextCardNumber())
                manualBatch.text = pageState.manualBatchName
                const empty = []
                for (let i = 0; i < 27; ++i) empty.push("")
                cells = empty
                cellRepeater.model = 0
                cellRepeater.model = 27
                open()
            }

            // 800 pixels of content: the grid's nine columns and the two fields
            // side by side. The dialog sizes itself from this implicit width.
            ColumnLayout {
                implicitWidth: 800
                spacing: Theme.spacing
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing
                    LabelledField {
                        id: manualNumber
                        fieldName: "manualNumber"
                        Layout.fillWidth: true
                        label: "Numéro du carton"
                        icon: "confirmation_number"
                        hint: "Entrez le numéro du carton"
                        inputMethodHints: Qt.ImhDigitsOnly
                    }
                    LabelledField {
                        id: manualBatch
                        fieldName: "manualBatch"
                        Layout.fillWidth: true
                        label: "Numéro de lot"
                        icon: "inventory_2"
                        hint: "Entrez le numéro de lot"
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: "Saisissez 15 numéros (5 par ligne)\nRespecter les dizaines par colonne"
                    font.pixelSize: 14
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitWidth: cellGrid.implicitWidth + 16
                    implicitHeight: cellGrid.implicitHeight + 16
                    radius: 8
                    border.color: Theme.manualGridBorder
                    color: "transparent"
                    Grid {
                        id: cellGrid
                        anchors.centerIn: parent
                        columns: 9
                        spacing: 4
                        Repeater {
                            id: cellRepeater
                            model: 27
                            delegate: TextField {
                                id: cell
                                required property int index
                                objectName: "cell_" + index
                                width: 80
                                height: 60
                                maximumLength: 2
                                horizontalAlignment: Text.AlignHCenter
                                font.pixelSize: 20
                                inputMethodHints: Qt.ImhDigitsOnly
                                placeholderText: index % 9 === 0 ? "1-9" : index % 9 === 8 ? "80-90"
                                                 : (index % 9) + "0-" + (index % 9) + "9"
                                placeholderTextColor: Theme.fieldHint
                                color: Theme.manualCellText
                                background: Rectangle {
                                    radius: 4
                                    color: cell.text.length === 0 ? Theme.manualCellEmpty
                                           : pageState.isValidNumber(cell.index % 9, cell.text) ? Theme.manualCellValid : Theme.manualCellInvalid
                                    border.color: cell.activeFocus ? Theme.primaryText : Theme.manualCellBorder
                                }
                                onTextChanged: manualDialog.cells[cell.index] = cell.text
                            }
                        }
                    }
                }
            }
            footer: DialogButtonBox {
                // Text of the flat buttons: the theme colour, deep enough to read.
                Material.foreground: Theme.primaryText
                Button { text: "Annuler"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
                Button {
                    objectName: "createCardButton"
                    text: "Créer le carton"
                    Material.background: Theme.primaryButton
                    Material.foreground: Theme.textOnPrimary
                    onClicked: if (pageState.createManualCard(manualNumber.text, manualBatch.text, manualDialog.cells)) manualDialog.close()
                }
                onRejected: manualDialog.close()
            }
        },
        BuyerForm {
            id: saleDialog
            objectName: "saleDialog"
            function openSale() {
                title = pageState.saleTitle()
                fill({ price: pageState.defaultPriceText() })
                open()
            }
            onClosed: pageState.finishSale(entered)
        },
        BuyerForm {
            id: buyerDialog
            objectName: "buyerDialog"
            editing: true
            title: "Modifier les informations"
            function openEdit() {
                fill(pageState.buyerFields())
                open()
            }
            onClosed: if (entered) pageState.editBuyer(entered)
        }
    ]

    // ---- sale and buyer edit dialogs ----
    component BuyerForm: FerovineDialog {
        id: form
        property bool editing: false
        property string nameError
        property string priceError
        property var entered: null
        readonly property alias nameText: nameField.text
        function fill(values) {
            nameField.text = values.name || ""
            phoneField.text = values.phone || ""
            emailField.text = values.email || ""
            priceField.text = values.price || ""
            notesField.text = values.notes || ""
            nameError = ""
            priceError = ""
            entered = null
        }
        function validate() {
            nameError = pageState.nameError(nameField.text)
            priceError = pageState.priceError(priceField.text)
            if (nameError.length > 0 || priceError.length > 0)
                return
            entered = { name: nameField.text, phone: phoneField.text, email: emailField.text,
                       notes: notesField.text, price: priceField.text }
            close()
        }
        modal: true
        // Centred in the window, not on the card pane.
        parent: Overlay.overlay
        anchors.centerIn: parent
        closePolicy: Popup.CloseOnEscape
        ColumnLayout {
            implicitWidth: 480
            spacing: Theme.smallSpacing
            Label { text: "Informations acheteur"; color: Theme.primaryText; font.bold: true; font.pixelSize: 16 }
            LabelledField {
                id: nameField
                fieldName: "buyerName"
                Layout.fillWidth: true
                label: "Nom / prénom *"
                icon: "person"
                hint: form.editing ? "" : "Jean Dupont"
                error: form.nameError
            }
            LabelledField {
                id: phoneField
                fieldName: "buyerPhone"
                Layout.fillWidth: true
                label: "Téléphone"
                icon: "phone"
                hint: form.editing ? "" : "0123456789"
                inputMethodHints: Qt.ImhDialableCharactersOnly
            }
            LabelledField {
                id: emailField
                fieldName: "buyerEmail"
                Layout.fillWidth: true
                label: "Email"
                icon: "email"
                hint: form.editing ? "" : "jean.dupont@exemple.fr"
                inputMethodHints: Qt.ImhEmailCharactersOnly
            }
            LabelledField {
                id: priceField
                fieldName: "buyerPrice"
                Layout.fillWidth: true
                label: form.editing ? "Prix" : "Prix unitaire"
                icon: "euro"
                hint: form.editing ? "" : "0.00"
                suffix: "€ par carton"
                error: form.priceError
                inputMethodHints: Qt.ImhFormattedNumbersOnly
            }
            Label { text: "Informations complémentaires"; color: Theme.primaryText; font.bold: true; font.pixelSize: 16; Layout.topMargin: Theme.smallSpacing }
            Label { text: "Notes"; color: Theme.fieldLabel; font.pixelSize: Theme.smallSize }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.smallSpacing
                Icon { name: "note"; color: Theme.fieldIcon; Layout.alignment: Qt.AlignTop }
                TextArea {
                    id: notesField
                    objectName: "buyerNotes"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 80
                    placeholderText: form.editing ? "" : "Informations supplémentaires..."
                    placeholderTextColor: Theme.fieldHint
                }
            }
        }
        footer: DialogButtonBox {
            // Text of the flat buttons: the theme colour, deep enough to read.
            Material.foreground: Theme.primaryText
            Button { text: "Annuler"; flat: true; onClicked: form.close() }
            Button {
                objectName: "buyerConfirm"
                text: form.editing ? "Enregistrer" : "Valider"
                Material.background: Theme.successButton
                Material.foreground: Theme.textOnPrimary
                onClicked: form.validate()
            }
        }
    }
}
