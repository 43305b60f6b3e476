import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// The two-pane page of the list pages: at the left the "Tout sélectionner"
// bar, the search field and the list (or, with no item at all, the
// empty-state text); at the right, while an item is current, the changes
// banner above a scrolling form, or the page's own pane (`sidePane`), which
// keeps its place while the list shows. Floating buttons sit at the bottom
// right. The page owns one transient notice and one warning dialog.
// Leaving the page (the back arrow, or the window closing) while the form
// holds unsaved changes first asks whether to save them.
Page {
    id: root

    property string pageTitle
    property int itemCount: 0
    property int shownCount: 0
    property int markedCount: 0
    property bool hasCurrent: false
    property bool hasChanges: false
    property string searchHint
    property string emptyText
    // While false (the page loads or works), the list, the empty-state text,
    // the side pane and the floating buttons are hidden.
    property bool ready: true
    // The width of the right pane for a list width of 2.
    property int paneWidth: 3
    // The names tests and tools find the pieces by.
    property string listName: "itemList"
    property string searchName: "searchField"
    property string noticeName
    property string warningName: "listWarning"
    // Room left under the last row, for the floating buttons.
    property alias listBottomMargin: list.bottomMargin
    property alias listReuseItems: list.reuseItems
    property alias listModel: list.model
    property alias rowDelegate: list.delegate
    property alias searchField: search
    property alias notice: notice
    // The form of the current item, one item under the other.
    default property alias formContent: formColumn.data
    // The floating buttons, laid out from left to right.
    property alias floatingButtons: fabRow.data
    // The right pane in place of the form: shown while the list shows.
    property alias sidePane: sideSlot.data
    // Items over the whole page (a loading view) and the page's own dialogs.
    property alias pageContent: pageSlot.data

    signal selectAllClicked()
    // The search field reported a change (text, cursor or selection).
    signal searchChanged(string text)
    signal saveRequested()
    signal discardRequested()
    // The notice's action was pressed, or the notice has gone.
    signal noticeActionTriggered()
    signal noticeClosed()
    signal warningAnswered(bool yes)

    function ask(question) {
        warning.ask(question)
    }

    // Runs `leave` at once without unsaved changes; otherwise asks first:
    // « Enregistrer » saves and runs it once the save has gone through (a
    // refused save keeps the page and says why), « Ne pas enregistrer » drops
    // the changes and runs it, « Annuler » stays. Returns whether it ran now.
    property var _pendingLeave: null
    function requestLeave(leave) {
        if (!root.hasChanges) {
            leave()
            return true
        }
        root._pendingLeave = leave
        unsaved.ask()
        return false
    }

    // The page itself takes the focus first: a screen reader says its name.
    Accessible.name: root.pageTitle

    header: TitleBar {
        title: root.pageTitle
        closesPage: false
        onBackClicked: root.requestLeave(() => LotoAppState.pop())
    }

    Item {
        id: pageSlot
        anchors.fill: parent
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacing

        // ---- list pane ----
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 2

            ColumnLayout {
                objectName: "listView"
                anchors.fill: parent
                visible: root.ready && root.itemCount > 0
                spacing: Theme.smallSpacing

                SelectAllBar {
                    Layout.fillWidth: true
                    marked: root.markedCount
                    shown: root.shownCount
                    onClicked: root.selectAllClicked()
                }
                SearchField {
                    id: search
                    objectName: root.searchName
                    Layout.fillWidth: true
                    hint: root.searchHint
                    onTextChanged: root.searchChanged(text)
                    onCursorPositionChanged: root.searchChanged(text)
                }
                ListView {
                    id: list
                    objectName: root.listName
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    bottomMargin: 96
                    ScrollBar.vertical: ScrollBar {}
                }
            }

            ColumnLayout {
                objectName: "emptyView"
                anchors.centerIn: parent
                visible: root.ready && root.itemCount === 0
                spacing: Theme.spacing
                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "add_circle_outline"
                    size: 96
                    color: Theme.grey600
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: root.width - 2 * Theme.largeSpacing
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.emptyText
                    color: Theme.grey600
                    font.pixelSize: Theme.largeBodySize
                }
            }
        }

        // ---- form pane ----
        ColumnLayout {
            objectName: "formPane"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: root.paneWidth
            visible: root.hasCurrent && sideSlot.children.length === 0
            spacing: Theme.smallSpacing

            // The banner's place is kept while it is hidden: the form below
            // never moves under the pointer when the first change shows it.
            Item {
                objectName: "changesBannerSlot"
                Layout.fillWidth: true
                implicitHeight: changesBanner.implicitHeight
                ChangesBanner {
                    id: changesBanner
                    width: parent.width
                    visible: root.hasChanges
                    onSaveRequested: root.saveRequested()
                    onDiscardRequested: root.discardRequested()
                }
            }
            ScrollView {
                id: formScroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true

                ColumnLayout {
                    id: formColumn
                    width: formScroll.availableWidth
                    spacing: Theme.spacing
                }
            }
        }

        // ---- the page's own pane ----
        Item {
            id: sideSlot
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: root.paneWidth
            visible: children.length > 0 && root.ready && root.itemCount > 0
        }
    }

    Row {
        id: fabRow
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.largeSpacing
        spacing: Theme.spacing
        visible: root.ready
    }

    TransientNotice {
        id: notice
        objectName: root.noticeName
        onActionTriggered: root.noticeActionTriggered()
        onClosed: root.noticeClosed()
    }

    WarningDialog {
        id: warning
        objectName: root.warningName
        onAnswered: (yes) => root.warningAnswered(yes)
    }

    UnsavedChangesDialog {
        id: unsaved
        function leaveNow() {
            const leave = root._pendingLeave
            root._pendingLeave = null
            if (leave)
                leave()
        }
        onSaveChosen: {
            root.saveRequested()
            if (root.hasChanges)
                root._pendingLeave = null
            else
                leaveNow()
        }
        onDiscardChosen: {
            root.discardRequested()
            leaveNow()
        }
        onCancelClicked: root._pendingLeave = null
    }

    // Tab brings the form's fields below the window's edge into view.
    FocusFollower { flickable: formScroll.contentItem }
}
