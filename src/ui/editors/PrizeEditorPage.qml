import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// The prize editor: the prizes of the evening and the form of the current
// prize. Every rule lives in PrizeEditorPageState.
ListFormPage {
    id: page

    objectName: "prizeEditorPage"
    pageTitle: "Ferovine - éditeur de lots"
    itemCount: pageState.prizeCount
    shownCount: pageState.shownCount
    markedCount: pageState.markedCount
    hasCurrent: pageState.hasCurrent
    hasChanges: pageState.hasChanges
    searchHint: "Rechercher un lot..."
    emptyText: "Pour commencer, appuyez sur + pour créer un lot.\nVous pourrez y renseigner le numéro, le nom, le fournisseur, le prix d'achat, et les informations complémentaires."
    listModel: pageState.prizes

    PrizeEditorPageState {
        id: pageState
        objectName: "prizeEditorState"
        onNotify: (message, duration, icon) => page.notice.show(message, { duration: duration, icon: icon })
        onDeleteConfirmationRequested: (question) => page.ask(question)
    }

    onSelectAllClicked: pageState.tapSelectAll()
    onSearchChanged: (text) => pageState.searchText = text
    onSaveRequested: pageState.save()
    onDiscardRequested: pageState.discard()
    onWarningAnswered: (yes) => yes ? pageState.confirmDelete() : pageState.dismissDelete()
    onNoticeClosed: pageState.noticeClosed()

    rowDelegate: ListRow {
        id: row
        required property int index
        required property var number
        required property bool hasNumber
        required property string name
        required property string provider
        required property string price
        required property string statusLabel
        required property color statusColor
        required property bool marked
        objectName: "prizeRow_" + index
        checkName: "prizeCheck"
        rowMarked: marked
        rowTitle: name
        detail: "Fournisseur: " + provider
        pillText: statusLabel
        pillColor: statusColor
        onClicked: pageState.selectRow(index)
        onCheckClicked: pageState.toggleMark(index)
        titleLeading: Rectangle {
            objectName: "numberBadge"
            visible: row.hasNumber
            radius: 4
            color: Theme.numberBadge
            implicitWidth: badge.implicitWidth + 10
            implicitHeight: badge.implicitHeight + 4
            Label {
                id: badge
                anchors.centerIn: parent
                text: "N°" + (row.hasNumber ? row.number : "")
                font.pixelSize: Theme.smallSize
                color: Theme.numberBadgeText
            }
        }
        detailTrailing: Label {
            text: row.price
            font.bold: true
            font.pixelSize: Theme.smallSize
            color: Theme.grey600
        }
    }

    floatingButtons: [
        RoundButton {
            id: addButton
            Accessible.onPressAction: clicked()
            objectName: "addButton"
            Accessible.name: "Ajouter un lot"
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Ajouter un lot"
            ToolTip.delay: 600
            width: 64
            height: 64
            Material.background: Theme.success
            Material.elevation: 6
            contentItem: Icon { name: "add"; color: Theme.textOnPrimary; size: 28 }
            FocusRing { round: true; active: addButton.visualFocus }
            onClicked: pageState.addPrize()
        },
        FloatingMenuButton {
            objectName: "deleteMenu"
            toolTip: "Supprimer"
            icon: "delete"
            color: Theme.danger
            actions: [
                { name: "deleteCurrent", text: "Supprimer le lot sélectionné", icon: "delete_outline",
                  visible: pageState.hasCurrent },
                { name: "deleteAll", text: "! Supprimer tous les lots !", icon: "delete", iconColor: Theme.danger }
            ]
            onTriggered: (name) => name === "deleteAll" ? pageState.requestDeleteAll()
                                                        : pageState.requestDeleteCurrent()
        }
    ]

    // ---- form of the current prize ----
    FormCard {
        Label {
            text: "Numéro du lot"
            color: Theme.grey600
            font.pixelSize: Theme.smallSize
            Layout.topMargin: 4
        }
        TextField {
            objectName: "numberField"
            Accessible.name: "Numéro du lot"
            Layout.fillWidth: true
            text: pageState.numberField
            onTextEdited: pageState.numberField = text
        }
        Label {
            text: "Nom du lot"
            color: Theme.grey600
            font.pixelSize: Theme.smallSize
            Layout.topMargin: 4
        }
        TextField {
            objectName: "nameField"
            Accessible.name: "Nom du lot"
            Layout.fillWidth: true
            text: pageState.nameField
            onTextEdited: pageState.nameField = text
        }
        Label {
            text: "Fournisseur"
            color: Theme.grey600
            font.pixelSize: Theme.smallSize
            Layout.topMargin: 4
        }
        TextField {
            objectName: "providerField"
            Accessible.name: "Fournisseur"
            Layout.fillWidth: true
            text: pageState.providerField
            onTextEdited: pageState.providerField = text
        }
        // The price's error shares the line of its name, so that nothing
        // below moves when it shows.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: Theme.smallSpacing
            Label {
                text: "Prix d'achat (€)"
                color: Theme.grey600
                font.pixelSize: Theme.smallSize
            }
            Label {
                objectName: "priceError"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                text: pageState.priceError
                color: Theme.danger
                font.pixelSize: Theme.smallSize
                font.bold: true
            }
        }
        TextField {
            objectName: "priceField"
            Accessible.name: "Prix d'achat (€)"
            Layout.fillWidth: true
            text: pageState.priceField
            Material.accent: pageState.priceError.length > 0 ? Theme.danger : Theme.primaryText
            onTextEdited: pageState.priceField = text
        }
        Label {
            text: "Informations complémentaires"
            color: Theme.grey600
            font.pixelSize: Theme.smallSize
            Layout.topMargin: 4
        }
        TextArea {
            objectName: "infoField"
            Accessible.name: "Informations complémentaires"
            // Tab leaves the text (it would type a tab in it).
            Keys.onTabPressed: nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            Layout.fillWidth: true
            Layout.preferredHeight: 96
            wrapMode: TextEdit.Wrap
            text: pageState.infoField
            // TextArea has no textEdited: only changes typed while it has focus count.
            onTextChanged: if (activeFocus && text !== pageState.infoField) pageState.infoField = text
        }
        RowLayout {
            spacing: Theme.smallSpacing
            Label { text: "État"; font.pixelSize: Theme.bodySize }
            ChoiceBox {
                objectName: "statusBox"
                Accessible.name: "État"
                Layout.preferredWidth: 220
                model: pageState.statusLabels
                currentIndex: pageState.statusIndex
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index
                    width: ListView.view.width
                    text: modelData
                    Accessible.onPressAction: clicked()
                    contentItem: Row {
                        spacing: 10
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 12; height: 12; radius: 6
                            color: pageState.statusColors[index]
                        }
                        Label { text: modelData }
                    }
                }
                onActivated: (index) => pageState.setStatus(index)
            }
        }
    }

    Item { Layout.preferredHeight: 96 }
}
