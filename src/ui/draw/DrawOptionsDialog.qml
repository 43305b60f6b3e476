import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// "Paramètres du tirage": the four draw options, each stored at once.
FerovineDialog {
    id: dialog

    // The draw page's state (LotoPageState).
    property var pageState

    readonly property color darkBlue: Theme.drawDarkBlue

    objectName: "drawOptionsDialog"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    header: DialogBand {
        icon: "settings"
        title: "Paramètres du tirage"
    }

    component SettingTile: RowLayout {
        id: tile
        property string icon
        property string title
        property string description
        property bool value
        property string name
        // Why the option cannot be turned on; empty when it can.
        property string unavailable
        signal toggled(bool on)

        Layout.fillWidth: true
        spacing: 14
        Icon {
            name: tile.icon
            color: Theme.optionIcon
            size: 26
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                text: tile.title
                font.bold: true
                font.pixelSize: 16
            }
            Label {
                Layout.fillWidth: true
                text: tile.description
                color: Theme.grey600
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "optionReason_" + tile.name
                Layout.fillWidth: true
                visible: tile.unavailable.length > 0
                text: tile.unavailable
                color: Theme.errorText
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
        Switch {
            objectName: "option_" + tile.name
            enabled: tile.unavailable.length === 0
            checked: tile.value
            Material.accent: Theme.drawDarkBlue
            onToggled: tile.toggled(checked)
        }
    }

    contentItem: ColumnLayout {
        width: 400
        implicitWidth: 400
        spacing: Theme.smallSpacing

        SettingTile {
            name: "soundEffects"
            icon: "music_note"
            title: "Effets sonores"
            description: "Jouer un son lors du tirage d'un numéro"
            value: dialog.pageState ? dialog.pageState.soundEffects : false
            onToggled: (on) => dialog.pageState.soundEffects = on
        }
        MenuSeparator { Layout.fillWidth: true }
        SettingTile {
            name: "notifyWinners"
            icon: "emoji_events"
            title: "Annoncer les gagnants"
            description: "Afficher une popup quand un carton est gagnant"
            value: dialog.pageState ? dialog.pageState.notifyWinners : false
            onToggled: (on) => dialog.pageState.notifyWinners = on
        }
        MenuSeparator { Layout.fillWidth: true }
        SettingTile {
            name: "randomButton"
            icon: "shuffle"
            title: "Tirage aléatoire"
            description: "Afficher le bouton de tirage aléatoire"
            value: dialog.pageState ? dialog.pageState.randomButton : false
            onToggled: (on) => dialog.pageState.randomButton = on
        }
        MenuSeparator { Layout.fillWidth: true }
        SettingTile {
            name: "checkButton"
            icon: "how_to_reg"
            title: "Contrôle des cartons"
            description: "Afficher le bouton de vérification des cartons"
            value: dialog.pageState ? dialog.pageState.checkButton : false
            onToggled: (on) => dialog.pageState.checkButton = on
        }
        MenuSeparator { Layout.fillWidth: true }
        SettingTile {
            name: "voiceAnnouncements"
            icon: "record_voice_over"
            title: "Annonce vocale"
            description: "Lire chaque numéro tiré à voix haute"
            value: dialog.pageState ? dialog.pageState.voiceAnnouncements : false
            unavailable: dialog.pageState ? dialog.pageState.voiceUnavailableReason : ""
            onToggled: (on) => dialog.pageState.voiceAnnouncements = on
        }
    }

    footer: DialogButtonBox {
        // Text of the flat buttons: the theme colour, deep enough to read.
        Material.foreground: Theme.primaryText
        padding: Theme.spacing
        Button {
            objectName: "optionsClose"
            text: "Fermer"
            flat: true
            onClicked: dialog.close()
        }
    }
}
