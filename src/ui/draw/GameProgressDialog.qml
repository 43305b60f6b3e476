import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// The evening's games: the progress form ("Partie en cours", or "Partie
// suivante" when the current game was just marked as finished) and the
// summary form when every game is done. `games` holds one map per game
// (number, type, prize, winner, done, resetGame, highlighted).
FerovineDialog {
    id: dialog

    property var games: []
    property bool marking: false
    property bool summary: false
    property int highlight: -1

    signal startClicked()
    signal freeDrawClicked()

    // Fills under white text, and the same colours as text on the dialog.
    readonly property color orange: Theme.warningButton
    readonly property color blue: Theme.primaryButton
    readonly property color orangeText: Theme.orangeText
    readonly property color blueText: Theme.primaryText
    readonly property color lightGrey: Theme.progressIdle

    objectName: summary ? "summaryDialog" : "progressDialog"
    preferredWidth: parent ? parent.width * 0.6 : 600
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    headerStyle: FerovineDialog.Band
    icon: summary ? "list" : (marking ? "skip_next" : "list")
    title: summary ? "Résumé des parties" : (marking ? "Partie suivante" : "Partie en cours")
    // « Annuler » closes, then reports cancelClicked().
    cancelText: "Annuler"
    cancelName: "progressCancel"
    confirmText: summary ? "Continuer en tirage libre" : (marking ? "Démarrer la partie" : "Commencer")
    confirmName: "progressStart"
    confirmColor: summary ? Theme.warningButton : Theme.primaryButton
    onConfirmClicked: {
        dialog.close()
        if (dialog.summary)
            dialog.freeDrawClicked()
        else
            dialog.startClicked()
    }

    onOpened: if (highlight >= 0) scrollToHighlight()

    // Rows take the height of their lines, so the target is asked of the list.
    function scrollToHighlight() {
        const from = list.contentY
        list.positionViewAtIndex(highlight, ListView.Center)
        const target = list.contentY
        list.contentY = from
        scrollTo.to = target
        scrollTo.restart()
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacing

        // Markers, one per game.
        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: markers.implicitHeight
            contentWidth: Math.max(width, markers.implicitWidth)
            clip: true
            interactive: contentWidth > width

            Row {
                id: markers
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.spacing
                Repeater {
                    model: dialog.games
                    delegate: Column {
                        id: marker
                        required property var modelData
                        required property int index
                        readonly property bool current: index === dialog.highlight
                        spacing: 4
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 40
                            height: 40
                            radius: 20
                            color: marker.current ? dialog.orange
                                                      : (marker.modelData.done ? dialog.blue : dialog.lightGrey)
                            border.width: 1
                            border.color: Theme.hairline
                            Icon {
                                anchors.centerIn: parent
                                size: 22
                                color: marker.current || marker.modelData.done ? Theme.textOnPrimary : Theme.progressIdleText
                                name: marker.modelData.done ? "check"
                                                            : (marker.current ? "play_arrow" : "pending")
                            }
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: marker.modelData.number
                            color: marker.current ? dialog.orangeText
                                                      : (marker.modelData.done ? dialog.blueText : Theme.grey600)
                            font.bold: marker.current
                        }
                    }
                }
            }
        }

        // The summary's notice.
        Rectangle {
            visible: dialog.summary
            Layout.fillWidth: true
            implicitHeight: 52
            radius: 10
            color: Theme.successLight
            border.color: Theme.success
            RowLayout {
                anchors.centerIn: parent
                spacing: 10
                Icon { name: "check_circle"; color: Theme.success }
                Label {
                    text: "Toutes les parties sont terminées"
                    font.bold: true
                    font.pixelSize: Theme.largeBodySize
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 300
            radius: 10
            color: "transparent"
            border.color: Theme.divider

            ListView {
                id: list
                objectName: "progressList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: dialog.games
                currentIndex: dialog.highlight
                ScrollBar.vertical: ScrollBar {}

                delegate: ItemDelegate {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property bool current: index === dialog.highlight
                    width: ListView.view.width
                    // An entry to read, not to press.
                    Accessible.role: Accessible.ListItem
                    text: "Partie " + modelData.number + (modelData.done ? ", terminée" : current ? ", en cours" : "")
                    // As tall as its lines: « Gagnant(s): … » is never cut or drawn over the next row.
                    topPadding: 10
                    bottomPadding: 10
                    hoverEnabled: false
                    background: Rectangle {
                        color: entry.current ? Theme.orangeLight : "transparent"
                    }

                    contentItem: RowLayout {
                        spacing: 14
                        Rectangle {
                            width: 40
                            height: 40
                            radius: 20
                            color: entry.modelData.done ? dialog.blue
                                   : (entry.current ? dialog.orange : dialog.lightGrey)
                            Label {
                                anchors.centerIn: parent
                                text: entry.modelData.number
                                // Dark on the light grey of games still to come.
                                color: entry.modelData.done || entry.current ? Theme.textOnPrimary : Theme.progressEntryText
                                font.bold: true
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            RowLayout {
                                spacing: 8
                                Label {
                                    text: "Partie " + entry.modelData.number
                                    font.pixelSize: Theme.largeBodySize
                                    font.bold: entry.current
                                }
                                Rectangle {
                                    visible: !entry.modelData.done
                                    implicitWidth: tagRow.implicitWidth + 12
                                    implicitHeight: 22
                                    radius: 11
                                    color: entry.modelData.resetGame ? Theme.negativeFill : Theme.positiveFill
                                    RowLayout {
                                        id: tagRow
                                        anchors.centerIn: parent
                                        spacing: 4
                                        Icon {
                                            name: entry.modelData.resetGame ? "refresh" : "save"
                                            size: 14
                                            color: entry.modelData.resetGame ? Theme.negativeText : Theme.positiveText
                                        }
                                        Label {
                                            text: entry.modelData.resetGame ? "Remise à 0 des numéros"
                                                                            : "Conserver les numéros"
                                            font.pixelSize: Theme.smallSize
                                            color: entry.modelData.resetGame ? Theme.negativeText : Theme.positiveText
                                        }
                                    }
                                }
                            }
                            Label {
                                text: entry.modelData.type
                                textFormat: Text.PlainText
                                color: Theme.grey600
                                visible: text.length > 0
                                elide: Text.ElideRight
                                // A column with no filling child cannot grow past its text.
                                Layout.fillWidth: true
                            }
                            Label {
                                text: "Lot: " + entry.modelData.prize
                                textFormat: Text.PlainText
                                visible: entry.modelData.prize.length > 0
                                color: Theme.grey600
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                            Label {
                                objectName: "progressWinners"
                                text: "Gagnant(s): " + entry.modelData.winner
                                textFormat: Text.PlainText
                                visible: entry.modelData.winner.length > 0
                                color: Theme.grey600
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                        Icon {
                            name: entry.modelData.done ? "check_circle"
                                  : (entry.current ? "play_circle" : "radio_button_unchecked")
                            color: entry.modelData.done ? Theme.success
                                   : (entry.current ? dialog.orangeText : Theme.grey600)
                            size: 28
                        }
                    }
                }
            }
        }
    }

    // The highlighted entry slides into view once the list is built.
    NumberAnimation {
        id: scrollTo
        target: list
        property: "contentY"
        duration: 300
        easing.type: Easing.InOutQuad
    }
}
