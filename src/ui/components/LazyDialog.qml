import QtQuick

// A dialog made the first time it opens, not with its page: the page shows
// sooner, and a dialog never opened costs nothing. Once made it stays, with
// whatever it holds, until the page goes.
//
//   LazyDialog {
//       id: aboutDialog
//       dialog: Component { AboutDialog { onPrivacyClicked: ... } }
//   }
//   aboutDialog.open()
Item {
    id: lazy

    // What to make: a Component whose root is the dialog.
    property Component dialog
    // The dialog once made, null before.
    property var item: null
    readonly property bool opened: item !== null && item.opened

    // Makes the dialog if it is not yet made, and returns it.
    function make() {
        if (item === null)
            item = dialog.createObject(lazy)
        return item
    }
    function open() {
        make().open()
    }
    function close() {
        if (item !== null)
            item.close()
    }

    width: 0
    height: 0
}
