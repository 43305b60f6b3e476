import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ferovine

// "Paramètres du tirage": the four draw options, each stored at once.
FerovineDialog {
    id: dialog

    // The draw page's state (LotoPageState).
    property var pageState

    readonly property color darkBlue: Theme.drawDarkBlue

    objectName: "drawOptionsDialog"
    padding: Theme.largeSpacing
    topPadding: Theme.spacing
    headerStyle: FerovineDialog.Band
    icon: "settings"
    title: "Paramètres du tirage"
    cancelText: "Fermer"
    cancelName: "optionsClose"

    contentItem: ColumnLayout {
        width: 400
        implicitWidth: 400
        spacing: Theme.smallSpacing

        DrawOptionTile {
            name: "soundEffects"
            icon: "music_note"
            title: "Effets sonores"
            description: "Jouer un son lors du tirage d'un numéro"
            value: dialog.pageState ? dialog.pageState.soundEffects : false
            onToggled: (on) => dialog.pageState.soundEffects = on
        }
        MenuSeparator { Layout.fillWidth: true }
        DrawOptionTile {
            name: "notifyWinners"
            icon: "emoji_events"
            title: "Annoncer les gagnants"
            description: "Afficher une popup quand un carton est gagnant"
            value: dialog.pageState ? dialog.pageState.notifyWinners : false
            onToggled: (on) => dialog.pageState.notifyWinners = on
        }
        MenuSeparator { Layout.fillWidth: true }
        DrawOptionTile {
            name: "randomButton"
            icon: "shuffle"
            title: "Tirage aléatoire"
            description: "Afficher le bouton de tirage aléatoire"
            value: dialog.pageState ? dialog.pageState.randomButton : false
            onToggled: (on) => dialog.pageState.randomButton = on
        }
        MenuSeparator { Layout.fillWidth: true }
        DrawOptionTile {
            name: "checkButton"
            icon: "how_to_reg"
            title: "Contrôle des cartons"
            description: "Afficher le bouton de vérification des cartons"
            value: dialog.pageState ? dialog.pageState.checkButton : false
            onToggled: (on) => dialog.pageState.checkButton = on
        }
        MenuSeparator { Layout.fillWidth: true }
        DrawOptionTile {
            name: "voiceAnnouncements"
            icon: "record_voice_over"
            title: "Annonce vocale"
            description: "Lire chaque numéro tiré à voix haute"
            value: dialog.pageState ? dialog.pageState.voiceAnnouncements : false
            unavailable: dialog.pageState ? dialog.pageState.voiceUnavailableReason : ""
            waiting: dialog.pageState ? dialog.pageState.voiceStarting : false
            onToggled: (on) => dialog.pageState.voiceAnnouncements = on
        }
    }
}
