import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// Every dialog of the application, with its chrome: modal and centred in the
// window, the page behind darkened in the light and the dark theme alike,
// closed by Escape or a click outside; as wide as its content (or
// `preferredWidth`) and never wider or taller than the window; its title and
// its buttons, a flat one that closes (and, when set, a second flat one) and a
// filled main one.
//
//   FerovineDialog {
//       title: "Tirages terminés"; icon: "warning"; headerStyle: FerovineDialog.Band
//       preferredWidth: 520
//       cancelText: "Annuler"; cancelName: "finishedCancel"
//       confirmText: "Continuer"; confirmName: "finishedContinue"
//       onConfirmClicked: { close(); ... }
//       contentItem: Label { ... }
//   }
Dialog {
    id: dialog

    // Plain: the icon and the title at the left. Centred: the same, centred.
    // Band: centred on a tinted band (the draw page's dialogs).
    enum HeaderStyle { Plain, Centred, Band }

    property int headerStyle: FerovineDialog.Plain
    // A Material icon before the title; none when empty.
    property string icon
    property color iconColor: Theme.primaryText
    property int iconSize: 28
    property color titleColor: Material.foreground
    property int titleSize: headerStyle === FerovineDialog.Band ? Theme.headlineSize : Theme.largeBodySize
    property color bandTint: Theme.dialogBand
    property color bandTextColor: Theme.dialogBandText

    // The width asked for, within the window; 0: the width of the content.
    property real preferredWidth: 0

    // The flat button: closes the dialog, then reports cancelClicked(). None when empty.
    property string cancelText
    property string cancelName
    // A second flat button between the two: closes the dialog, then reports
    // otherClicked(). None when empty.
    property string otherText
    property string otherName
    // The filled main button: reports confirmClicked(), and the dialog decides
    // whether it closes (a form closes only once it is valid). None when empty.
    property string confirmText
    property string confirmName
    property color confirmColor: Theme.primaryButton

    signal cancelClicked()
    signal otherClicked()
    signal confirmClicked()

    readonly property real _room: parent ? parent.width - 2 * Theme.largeSpacing : Infinity
    readonly property real _roomHeight: parent ? parent.height - 2 * Theme.largeSpacing : Infinity

    // Centred in the window, not on the page or the pane that declares it.
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // An open dialog takes the keyboard: Tab walks its own controls, never
    // the page behind it.
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // An even number of pixels: centred in the window, the dialog then starts
    // on a whole pixel. The style paints its shadowed background snapped to
    // whole pixels and the title not, which left a light seam at the top right.
    width: 2 * Math.ceil(Math.min(preferredWidth > 0 ? preferredWidth : implicitWidth, _room) / 2)
    height: 2 * Math.ceil(Math.min(implicitHeight, _roomHeight) / 2)

    header: Item {
        id: titleBox

        readonly property bool banded: dialog.headerStyle === FerovineDialog.Band
        readonly property bool centred: dialog.headerStyle !== FerovineDialog.Plain

        visible: dialog.title.length > 0
        implicitWidth: titleRow.implicitWidth + 2 * Theme.largeSpacing
        implicitHeight: visible ? titleRow.implicitHeight + (banded ? 2 * Theme.spacing : Theme.largeSpacing) : 0

        // The band, with rounded top corners only.
        Rectangle {
            anchors.fill: parent
            visible: titleBox.banded
            radius: Theme.radius
            color: dialog.bandTint
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: parent.radius
                color: dialog.bandTint
            }
        }

        RowLayout {
            id: titleRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: Theme.largeSpacing
            anchors.rightMargin: Theme.largeSpacing
            anchors.topMargin: titleBox.banded ? Theme.spacing : Theme.largeSpacing
            spacing: 12

            Item { Layout.fillWidth: true; visible: titleBox.centred }
            Icon {
                visible: dialog.icon.length > 0
                name: dialog.icon
                color: titleBox.banded ? dialog.bandTextColor : dialog.iconColor
                size: titleBox.banded ? dialog.titleSize + 4 : dialog.iconSize
            }
            Label {
                objectName: "dialogTitle"
                Layout.fillWidth: !titleBox.centred
                text: dialog.title
                color: titleBox.banded ? dialog.bandTextColor : dialog.titleColor
                font.pixelSize: dialog.titleSize
                font.bold: true
                elide: Label.ElideRight
            }
            Item { Layout.fillWidth: true; visible: titleBox.centred }
        }
    }

    footer: DialogButtonBox {
        id: buttonBox

        // The buttons in use, in this order: the flat ones, then the main one.
        readonly property bool hasCancel: dialog.cancelText.length > 0
        readonly property bool hasOther: dialog.otherText.length > 0
        readonly property bool hasConfirm: dialog.confirmText.length > 0

        function placeButtons() {
            while (count > 0)
                takeItem(0)
            if (hasCancel)
                addItem(cancelButton)
            if (hasOther)
                addItem(otherButton)
            if (hasConfirm)
                addItem(confirmButton)
        }

        visible: count > 0
        // Text of the flat buttons: the theme colour, deep enough to read.
        Material.foreground: Theme.primaryText
        alignment: Qt.AlignRight
        spacing: Theme.smallSpacing
        padding: Theme.spacing
        onHasCancelChanged: placeButtons()
        onHasOtherChanged: placeButtons()
        onHasConfirmChanged: placeButtons()
        Component.onCompleted: placeButtons()

        property Button cancelButton: Button {
            objectName: dialog.cancelName
            text: dialog.cancelText
            flat: true
            Accessible.onPressAction: clicked()
            onClicked: {
                dialog.close()
                dialog.cancelClicked()
            }
        }
        property Button otherButton: Button {
            objectName: dialog.otherName
            text: dialog.otherText
            flat: true
            Accessible.onPressAction: clicked()
            onClicked: {
                dialog.close()
                dialog.otherClicked()
            }
        }
        property Button confirmButton: Button {
            Accessible.onPressAction: clicked()
            objectName: dialog.confirmName
            text: dialog.confirmText
            Material.background: dialog.confirmColor
            Material.foreground: Theme.textOnPrimary
            onClicked: dialog.confirmClicked()
        }
    }

    Overlay.modal: Rectangle {
        color: Theme.modalDim
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    Overlay.modeless: Rectangle {
        color: Theme.modalDim
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
}
