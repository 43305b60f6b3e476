import QtQuick
import QtQuick.Controls
import Ferovine

// « Information »: a game put back to draft loses its drawn numbers when it
// is saved. The page goes on with the change whichever way it closes.
FerovineDialog {
    objectName: "draftInfoDialog"
    title: "Information"
    preferredWidth: 480
    cancelText: "Compris"
    cancelName: "infoUnderstood"

    contentItem: Label {
        text: "En remettant la partie en brouillon, les numéros tirés de la partie seront effacés lors de la sauvegarde."
        wrapMode: Text.Wrap
    }
}
