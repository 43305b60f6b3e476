import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// "Vérification d'un carton": pick a card by its number and see whether it
// is among the winners found in the game in play, with the card itself: its
// grid with the numbers drawn highlighted, its complete rows and the numbers
// it still misses for the type in play.
FerovineDialog {
    id: dialog

    // The cards to pick from, sorted by number and narrowed by the search:
    // a model with the roles "text", "value" and "buyer" and valueAt(row)
    // (LotoPageState.checkerCards).
    property var cards: null
    // Answers the verdict for an entry's value.
    property var check: function(value) { return false }
    // Answers the card shown for an entry's value (LotoPageState.describeCard).
    property var describe: function(value) { return ({ found: false }) }
    property color drawnColor: Theme.drawnNumber

    property bool chosen: false
    property bool winning: false
    property var card: ({ found: false })
    // The value of the card shown.
    property string value

    // The digits typed: the view narrows `cards` to the numbers that begin with them.
    signal searched(string text)
    // « Scanner »: the view opens the camera.
    signal scanRequested()

    // A number drawn while the dialog is open shows on the card at once.
    function refresh() {
        value = picker.currentIndex >= 0 && cards ? cards.valueAt(picker.currentIndex) : ""
        if (chosen) {
            winning = check(value)
            card = describe(value)
        }
    }
    function choose(row) {
        picker.currentIndex = row
        chosen = row >= 0
        refresh()
    }
    // Opens on the card of number `number` (a scanned card), as if typed.
    function showCard(number) {
        if (!opened)
            open()
        searchField.text = number
        searched(number)
        choose(cards && cards.valueAt(0) === number ? 0 : -1)
    }

    objectName: "checkerDialog"
    preferredWidth: chosen && card.found ? 560 : 400
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    headerStyle: FerovineDialog.Band
    icon: "how_to_reg"
    title: "Vérification d'un carton"
    cancelText: "Fermer"

    onAboutToShow: {
        chosen = false
        winning = false
        card = ({ found: false })
        picker.currentIndex = -1
        searchField.text = ""
        searchField.forceActiveFocus()
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacing

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: box.implicitHeight + 2 * Theme.spacing
            radius: 10
            color: "transparent"
            border.color: Theme.divider

            ColumnLayout {
                id: box
                anchors.fill: parent
                anchors.margins: Theme.spacing
                spacing: Theme.smallSpacing
                RowLayout {
                    spacing: 8
                    Icon { name: "confirmation_number"; color: Theme.primaryText }
                    Label { text: "Numéro du carton"; font.bold: true; font.pixelSize: Theme.largeBodySize }
                }
                // Typing the number shows its card at once; Enter shows the
                // first card listed.
                RowLayout {
                    spacing: Theme.spacing
                    TextField {
                        id: searchField
                        objectName: "checkerSearch"
                        Accessible.name: "Numéro du carton"
                        Layout.fillWidth: true
                        placeholderText: "Sélectionnez un carton"
                        placeholderTextColor: Theme.fieldHint
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                        font.pixelSize: Theme.subheadingSize
                        onTextEdited: {
                            dialog.searched(text)
                            if (text.length > 0 && dialog.cards && dialog.cards.valueAt(0) === text)
                                dialog.choose(0)
                            else
                                dialog.choose(-1)
                        }
                        onAccepted: if (picker.count > 0) dialog.choose(0)
                    }
                    // The card's printed code, read by the camera.
                    Button {
                        Accessible.onPressAction: clicked()
                        objectName: "checkerScanButton"
                        text: "Scanner"
                        Material.background: Theme.primaryButton
                        Material.foreground: Theme.textOnPrimary
                        onClicked: dialog.scanRequested()
                    }
                }
                // A number that no card bears: said, rather than an empty list.
                Label {
                    objectName: "checkerNoCard"
                    Layout.fillWidth: true
                    visible: searchField.text.length > 0 && picker.count === 0
                    text: "Aucun carton ne porte le numéro " + searchField.text + "."
                    color: Theme.fieldLabel
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.largeBodySize
                }
                ListView {
                    id: picker
                    objectName: "checkerPicker"
                    Layout.fillWidth: true
                    implicitHeight: Math.min(contentHeight, dialog.chosen ? 120 : 240)
                    clip: true
                    model: dialog.cards
                    currentIndex: -1
                    boundsBehavior: Flickable.StopAtBounds
                    // A click on an entry shows its card.
                    onCurrentIndexChanged: if (currentIndex >= 0) dialog.choose(currentIndex)
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    delegate: ItemDelegate {
                        id: entry
                        required property int index
                        required property var model
                        objectName: "checkerEntry_" + model.value
                        Accessible.onPressAction: clicked()
                        width: ListView.view.width
                        height: 40
                        highlighted: ListView.isCurrentItem
                        text: model.text + (model.buyer ? " - " + model.buyer : "")
                        contentItem: Label {
                            text: entry.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: Theme.largeBodySize
                        }
                        onClicked: entry.ListView.view.currentIndex = entry.index
                    }
                }
            }
        }

        // The card as printed, the numbers drawn in the drawn colour.
        ColumnLayout {
            objectName: "checkerCard"
            visible: dialog.chosen && dialog.card.found === true
            Layout.fillWidth: true
            spacing: Theme.smallSpacing

            Label {
                objectName: "checkerCardTitle"
                Layout.alignment: Qt.AlignHCenter
                text: visible ? "Carton n°" + dialog.card.number
                      + (dialog.card.buyer ? " - " + dialog.card.buyer : "") : ""
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: Theme.largeBodySize
            }
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: cardRows.implicitWidth + 4
                implicitHeight: cardRows.implicitHeight + 4
                color: Theme.cardPaper
                border.color: Theme.cardInk
                border.width: 2
                Column {
                    id: cardRows
                    objectName: "checkerGrid"
                    anchors.centerIn: parent
                    Repeater {
                        model: dialog.card.found ? dialog.card.rows : []
                        delegate: Row {
                            required property var modelData
                            required property int index
                            // Read row by row: « Ligne 1 : 4 tiré, 12, 33 tiré ».
                            Accessible.role: Accessible.StaticText
                            Accessible.name: "Ligne " + (index + 1) + " : "
                                             + modelData.filter(c => c.value !== 0)
                                                        .map(c => c.value + (c.drawn ? " tiré" : "")).join(", ")
                            Repeater {
                                model: modelData
                                delegate: Rectangle {
                                    required property var modelData
                                    readonly property bool blank: modelData.value === 0
                                    objectName: modelData.drawn ? "checkerDrawnCell" : "checkerCell"
                                    width: 52
                                    height: 52
                                    color: blank ? Theme.checkerBlankCell : (modelData.drawn ? dialog.drawnColor : Theme.cardPaper)
                                    border.color: Theme.cardInk
                                    border.width: 1
                                    Text {
                                        anchors.centerIn: parent
                                        visible: !parent.blank
                                        text: modelData.value
                                        font.pixelSize: Theme.headingSize
                                        font.bold: true
                                        color: modelData.drawn ? Theme.textOnPrimary : Theme.cardInk
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Label {
                objectName: "checkerRows"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: dialog.card.rowsText || ""
                font.pixelSize: Theme.bodySize
            }
            Label {
                objectName: "checkerMissing"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                visible: text.length > 0
                text: dialog.card.missingText || ""
                wrapMode: Text.Wrap
                font.pixelSize: Theme.bodySize
                font.bold: true
                color: Theme.checkerHint
            }
        }

        Rectangle {
            objectName: "checkerVerdict"
            visible: dialog.chosen
            Layout.fillWidth: true
            implicitHeight: 64
            radius: 10
            color: dialog.winning ? Theme.positiveFill : Theme.negativeFill
            border.color: dialog.winning ? Theme.success : Theme.danger
            RowLayout {
                anchors.centerIn: parent
                spacing: 12
                Icon {
                    name: dialog.winning ? "emoji_events" : "sentiment_dissatisfied"
                    color: dialog.winning ? Theme.drawOrange : Theme.checkerNoPrize
                    size: 32
                }
                Label {
                    objectName: "checkerVerdictText"
                    text: dialog.winning ? "Carton gagnant !" : "Carton non gagnant"
                    color: dialog.winning ? Theme.positiveText : Theme.negativeText
                    font.bold: true
                    font.pixelSize: Theme.subheadingSize
                }
            }
        }
    }
}
