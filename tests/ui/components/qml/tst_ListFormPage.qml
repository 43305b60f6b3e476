import QtQuick
import QtQuick.Controls
import QtTest
import Ferovine

Item {
    width: 1200
    height: 700

    // The editors' shape: a form at the right while an item is current.
    ListFormPage {
        id: editor
        anchors.fill: parent
        visible: false
        itemCount: 3
        shownCount: 3
        listModel: 3
        rowDelegate: ItemDelegate { text: "ligne" }
        floatingButtons: [ Button { objectName: "editorButton"; text: "+" } ]
        Label { objectName: "formLabel"; text: "Nom" }
    }

    // The cards' shape: its own pane, its own names, a loading state.
    ListFormPage {
        id: cards
        anchors.fill: parent
        visible: false
        itemCount: 3
        shownCount: 3
        paneWidth: 4
        listName: "cardList"
        searchName: "cardSearch"
        noticeName: "cardsNotice"
        warningName: "cardsWarning"
        listModel: 3
        rowDelegate: ItemDelegate { text: "carton" }
        floatingButtons: [ Button { objectName: "cardsButton"; text: "+" } ]
        sidePane: Rectangle { objectName: "face"; anchors.fill: parent; visible: cards.hasCurrent }
        pageContent: [ Label { objectName: "loading"; anchors.centerIn: parent; visible: !cards.ready } ]
    }

    TestCase {
        name: "ListFormPage"
        when: windowShown

        function show(page) {
            editor.visible = page === editor
            cards.visible = page === cards
            waitForRendering(page)
        }

        function test_formFollowsTheCurrentItem() {
            show(editor)
            editor.hasCurrent = false
            const list = findChild(editor, "itemList")
            verify(list.visible)
            verify(!findChild(editor, "formPane").visible)
            const alone = list.width
            editor.hasCurrent = true
            tryVerify(() => findChild(editor, "formPane").visible)
            // The form takes three parts of five; the list the rest.
            tryVerify(() => list.width < alone * 0.5)
            verify(findChild(editor, "formLabel").visible)
            compare(findChild(editor, "searchField").objectName, "searchField")
            compare(findChild(editor, "listWarning").objectName, "listWarning")
        }

        function test_ownPaneKeepsItsPlace() {
            show(cards)
            cards.hasCurrent = false
            const list = findChild(cards, "cardList")
            verify(list.visible)
            verify(findChild(cards, "cardSearch"))
            verify(findChild(cards, "cardsWarning"))
            verify(!findChild(cards, "formPane").visible)
            // Two parts of six for the list, current item or not.
            tryVerify(() => list.width > 0 && list.width < cards.width / 2)
            const width = list.width
            cards.hasCurrent = true
            waitForRendering(cards)
            compare(list.width, width)
            verify(findChild(cards, "face").visible)
            verify(!findChild(cards, "formPane").visible)
        }

        function test_emptyAndLoading() {
            show(cards)
            cards.itemCount = 0
            tryVerify(() => findChild(cards, "emptyView").visible)
            verify(!findChild(cards, "listView").visible)
            // With nothing listed, the pane gives its place to the empty text.
            const empty = findChild(cards, "emptyView")
            tryVerify(() => Math.abs(empty.mapToItem(cards, empty.width / 2, 0).x - cards.width / 2) <= 1)
            cards.ready = false
            tryVerify(() => !findChild(cards, "emptyView").visible)
            verify(!findChild(cards, "cardsButton").visible)
            verify(findChild(cards, "loading").visible)
            cards.itemCount = 3
            verify(!findChild(cards, "listView").visible)
            cards.ready = true
            tryVerify(() => findChild(cards, "listView").visible)
            verify(findChild(cards, "cardsButton").visible)
        }
    }
}
