import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Ferovine

// The settings: every control writes its preference at once.
Page {
    id: page
    objectName: "settingsPage"
    Accessible.name: "Paramètres"

    header: TitleBar {
        title: "Paramètres"
    }

    SettingsPageState {
        id: settings
        objectName: "settingsState"
    }

    // Texts typed in the fields are refreshed only when the settings are read again.
    Connections {
        target: settings
        function onLoadedSettings() {
            nameField.text = settings.companyName
            priceField.text = settings.defaultPriceText
        }
    }

    // ---- The page --------------------------------------------------------

    // Tab brings the settings below the window's edge into view.
    FocusFollower { flickable: scroller.contentItem }

    ScrollView {
        id: scroller
        objectName: "settingsScroll"
        anchors.fill: parent
        contentWidth: availableWidth
        // Fixed implicit size: the page must not size itself from its content.
        implicitWidth: 960
        implicitHeight: 600

        ColumnLayout {
            id: sections
            width: Math.min(scroller.availableWidth - 2 * Theme.largeSpacing, 960)
            x: (scroller.availableWidth - width) / 2
            spacing: Theme.smallSpacing

            Item { implicitHeight: Theme.smallSpacing }

            // 1. Général
            SettingsSectionHeader { icon: "settings"; title: "Général" }
            SettingsCard {
                SettingsTile {
                    icon: "language"
                    title: "Langue"
                    below: RowLayout {
                        spacing: Theme.smallSpacing
                        Image {
                            source: "qrc:/Ferovine/assets/images/flags/fr.png"
                            sourceSize: Qt.size(24, 24)
                            Layout.preferredWidth: 24
                            Layout.preferredHeight: 24
                        }
                        Label {
                            text: "Français"
                            font.pixelSize: Theme.bodySize
                        }
                    }
                    ToolButton {
                        objectName: "languageMenuButton"
                        Accessible.name: "Langue"
                        Accessible.onPressAction: clicked()
                        enabled: false
                        contentItem: Icon {
                            name: "arrow_drop_down"
                            opacity: 0.4
                        }
                    }
                }
                SettingsTileDivider {}
                SettingsTile {
                    icon: "business"
                    title: "Nom de l'association"
                    subtitle: "Affiché sur l'écran de tirage et les cartons"
                    TextField {
                        id: nameField
                        objectName: "companyNameField"
                        Accessible.name: "Nom de l'association"
                        text: settings.companyName
                        placeholderText: "Nom de l'association"
                        placeholderTextColor: Theme.fieldHint
                        selectByMouse: true
                        Layout.preferredWidth: 360
                        onTextEdited: settings.companyName = text
                    }
                }
                SettingsTileDivider {}
                SettingsSwitchTile {
                    icon: "volume_up"
                    title: "Effets sonores"
                    subtitle: "Sons lors du tirage des numéros"
                    switchName: "soundEffectsSwitch"
                    checked: settings.options.soundEffects
                    onToggled: on => settings.options.soundEffects = on
                }
                SettingsTileDivider {}
                SettingsSwitchTile {
                    icon: "visibility"
                    title: "Afficher les données financières"
                    subtitle: "Afficher les recettes, dépenses et profits sur le tableau de bord"
                    switchName: "financialDataSwitch"
                    checked: settings.showFinancialData
                    onToggled: on => settings.showFinancialData = on
                }
            }

            // 2. Apparence
            SettingsSectionHeader { icon: "palette"; title: "Apparence" }
            SettingsCard {
                SettingsSwitchTile {
                    icon: "dark_mode"
                    title: "Thème sombre"
                    subtitle: "Activer le mode sombre"
                    switchName: "darkThemeSwitch"
                    checked: settings.darkTheme
                    onToggled: on => settings.darkTheme = on
                }
                SettingsTileDivider {}
                SettingsTile {
                    icon: "color_lens"
                    title: "Couleur du thème"
                    below: ColourSwatch {
                        objectName: "themeColorSwatch"
                        color: settings.themeColor
                    }
                    Button {
                        objectName: "themeColorButton"
                        Accessible.name: "Modifier la couleur du thème"
                        Accessible.onPressAction: clicked()
                        text: "Modifier"
                        flat: true
                        Material.foreground: Theme.primaryText
                        onClicked: colorDialog.pick("theme")
                    }
                }
                SettingsTileDivider {}
                SettingsTile {
                    icon: "format_color_text"
                    title: "Couleur des numéros tirés"
                    below: ColourSwatch {
                        objectName: "drawnNumbersSwatch"
                        color: settings.drawnNumbersColor
                    }
                    CheckBox {
                        objectName: "underlineCheckBox"
                        Accessible.onPressAction: { toggle(); toggled() }
                        Accessible.onToggleAction: { toggle(); toggled() }
                        text: "Souligner"
                        checked: settings.underlinedNumbers
                        onToggled: settings.underlinedNumbers = checked
                    }
                    Button {
                        objectName: "drawnNumbersColorButton"
                        Accessible.name: "Modifier la couleur des numéros tirés"
                        Accessible.onPressAction: clicked()
                        text: "Modifier"
                        flat: true
                        Material.foreground: Theme.primaryText
                        onClicked: colorDialog.pick("drawedNumbers")
                    }
                }
            }

            // 3. Logos
            SettingsSectionHeader { icon: "photo_album"; title: "Logos" }
            SettingsCard {
                SettingsTile {
                    icon: "image"
                    title: "Votre logo"
                    subtitle: "Logo de votre association, affiché sur l'écran de tirage et les cartons."
                    below: RowLayout {
                        spacing: Theme.spacing
                        ColumnLayout {
                            spacing: 4
                            Layout.alignment: Qt.AlignTop
                            Button {
                                objectName: "pickLogoButton"
                                Accessible.onPressAction: clicked()
                                text: "Choisir un logo"
                                Material.background: Theme.primaryButton
                                Material.foreground: Theme.textOnPrimary
                                onClicked: logoDialog.open()
                            }
                            Button {
                                objectName: "deleteLogoButton"
                                Accessible.onPressAction: clicked()
                                visible: settings.picturePath.length > 0
                                text: "Supprimer"
                                flat: true
                                Material.foreground: Theme.danger
                                onClicked: settings._deleteLogo()
                            }
                        }
                        Rectangle {
                            visible: settings.picturePath.length > 0
                            Layout.preferredWidth: Math.max(100, logoImage.paintedWidth + 16)
                            Layout.preferredHeight: 116
                            radius: Theme.smallRadius
                            color: Theme.settingsInset
                            Image {
                                id: logoImage
                                objectName: "logoImage"
                                anchors.centerIn: parent
                                height: 100
                                width: 300
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                                cache: false
                                source: settings.imageSource(settings.picturePath)
                            }
                        }
                        Label {
                            objectName: "noLogoLabel"
                            visible: settings.picturePath.length === 0
                            text: "Aucune image sélectionnée"
                            color: Theme.grey600
                            font.italic: true
                            Layout.alignment: Qt.AlignVCenter
                        }
                    }
                }
                SettingsTileDivider {}
                SettingsTile {
                    icon: "collections"
                    title: "Logo des partenaires"
                    subtitle: "Logo de vos partenaires, affichés via un carrousel sur l'écran de tirage"
                    below: ColumnLayout {
                        spacing: Theme.smallSpacing
                        Layout.fillWidth: true
                        RowLayout {
                            spacing: Theme.smallSpacing
                            Button {
                                objectName: "addPartnerLogoButton"
                                Accessible.onPressAction: clicked()
                                text: "Ajouter un logo"
                                Material.background: Theme.primaryButton
                                Material.foreground: Theme.textOnPrimary
                                onClicked: partnerDialog.open()
                            }
                            Button {
                                objectName: "deleteAllPartnerLogosButton"
                                Accessible.onPressAction: clicked()
                                visible: settings.partnersLogoPathList.length > 0
                                text: "Supprimer tout"
                                flat: true
                                Material.foreground: Theme.danger
                                onClicked: settings._deletePartnerLogo(true)
                            }
                        }
                        GridLayout {
                            objectName: "partnerLogoGrid"
                            columns: 4
                            columnSpacing: Theme.smallSpacing
                            rowSpacing: Theme.smallSpacing
                            visible: settings.partnersLogoPathList.length > 0
                            Layout.fillWidth: true

                            Repeater {
                                model: settings.partnersLogoPathList
                                delegate: Rectangle {
                                    required property string modelData
                                    required property int index
                                    Layout.preferredWidth: 132
                                    Layout.preferredHeight: 132
                                    radius: Theme.smallRadius
                                    color: Theme.settingsInset
                                    border.color: Theme.settingsCardOutline
                                    Image {
                                        anchors.fill: parent
                                        anchors.margins: 12
                                        fillMode: Image.PreserveAspectFit
                                        asynchronous: true
                                        cache: false
                                        source: settings.imageSource(parent.modelData)
                                    }
                                    RoundButton {
                                        objectName: "deletePartnerLogo" + parent.index
                                        Accessible.name: "Supprimer ce logo"
                                        Accessible.onPressAction: clicked()
                                        anchors.top: parent.top
                                        anchors.right: parent.right
                                        anchors.margins: -6
                                        width: 40
                                        height: 40
                                        Material.background: Theme.surface
                                        contentItem: Icon {
                                            name: "delete"
                                            color: Theme.danger
                                            size: 20
                                        }
                                        onClicked: settings._deletePartnerLogo(false, parent.index)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // 4. Tirages
            SettingsSectionHeader { icon: "casino"; title: "Tirages" }
            SettingsCard {
                SettingsSwitchTile {
                    icon: "celebration"
                    title: "Annoncer cartons gagnants"
                    subtitle: "Notification des cartons gagnants pendant la partie"
                    switchName: "notifyWinnersSwitch"
                    checked: settings.options.notifyWinners
                    onToggled: on => settings.options.notifyWinners = on
                }
                SettingsTileDivider {}
                SettingsSwitchTile {
                    icon: "badge"
                    title: "Afficher le nom des gagnants"
                    subtitle: "Le nom de l'acheteur à côté du carton gagnant, sur l'écran public"
                    switchName: "showWinnerNamesSwitch"
                    checked: settings.options.showWinnerNames
                    onToggled: on => settings.options.showWinnerNames = on
                }
                SettingsTileDivider {}
                SettingsSwitchTile {
                    icon: "casino"
                    title: "Bouton tirage aléatoire"
                    subtitle: "Afficher le bouton de tirage aléatoire"
                    switchName: "randomButtonSwitch"
                    checked: settings.options.randomButton
                    onToggled: on => settings.options.randomButton = on
                }
                SettingsTileDivider {}
                SettingsSwitchTile {
                    icon: "check_circle"
                    title: "Bouton contrôleur de carton"
                    subtitle: "Afficher le bouton de vérification"
                    switchName: "checkButtonSwitch"
                    checked: settings.options.checkButton
                    onToggled: on => settings.options.checkButton = on
                }
                SettingsTileDivider {}
                SettingsSwitchTile {
                    icon: "record_voice_over"
                    title: "Annonce vocale"
                    subtitle: "Lire chaque numéro tiré à voix haute"
                    switchName: "voiceAnnouncementsSwitch"
                    checked: settings.options.voiceAnnouncements
                    switchEnabled: settings.options.voiceAvailable
                    onToggled: on => settings.options.voiceAnnouncements = on
                    below: ReasonLabel {
                        objectName: "voiceUnavailableReason"
                        text: settings.options.voiceUnavailableReason
                        waiting: settings.options.voiceStarting
                    }
                }
            }

            // 5. Cartons
            SettingsSectionHeader { icon: "grid_on"; title: "Cartons" }
            SettingsCard {
                SettingsTile {
                    icon: "euro"
                    title: "Prix de vente par défaut"
                    subtitle: "Prix par défaut pour les nouveaux cartons"
                    TextField {
                        id: priceField
                        objectName: "defaultPriceField"
                        Accessible.name: "Prix de vente par défaut"
                        text: settings.defaultPriceText
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        selectByMouse: true
                        horizontalAlignment: TextInput.AlignRight
                        rightPadding: 32
                        font.pixelSize: Theme.subheadingSize
                        Layout.preferredWidth: 160
                        onTextEdited: settings.setDefaultPriceText(text)
                        Material.accent: settings.defaultPriceError.length > 0 ? Theme.danger : Theme.primaryText
                        Label {
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: "€"
                            font.pixelSize: Theme.subheadingSize
                            color: Theme.grey600
                        }
                        // Below the field, over the tile's margin: nothing moves when it shows.
                        Label {
                            objectName: "defaultPriceError"
                            anchors.top: parent.bottom
                            anchors.right: parent.right
                            visible: text.length > 0
                            text: settings.defaultPriceError
                            color: Theme.danger
                            font.pixelSize: Theme.smallSize
                            font.bold: true
                        }
                    }
                }
                SettingsTileDivider {}
                SettingsTile {
                    id: tariffTile
                    objectName: "tariffsTile"
                    icon: "point_of_sale"
                    title: "Tarifs de l'entrée"
                    subtitle: "Ce que vend la « Vente rapide » : un nombre de cartons ou une planche, et son prix"
                    property string problem
                    function add() {
                        problem = settings.tariffProblem(tariffLabel.text, tariffKind.kind, tariffCount.text, tariffPrice.text)
                        if (problem.length > 0)
                            return
                        const warning = settings.tariffWarning(tariffLabel.text, tariffKind.kind, tariffCount.text, tariffPrice.text)
                        if (warning.length > 0)
                            stakeWarningDialog.ask(warning)
                        else
                            save()
                    }
                    function save() {
                        if (settings.addTariff(tariffLabel.text, tariffKind.kind, tariffCount.text, tariffPrice.text)) {
                            tariffLabel.text = ""
                            tariffCount.text = ""
                            tariffPrice.text = ""
                        }
                    }
                    below: [
                        Repeater {
                            model: settings.tariffs
                            delegate: RowLayout {
                                id: tariffRow
                                required property int index
                                required property var modelData
                                Layout.fillWidth: true
                                Label {
                                    objectName: "tariffRow_" + tariffRow.index
                                    text: tariffRow.modelData.text
                                    Layout.fillWidth: true
                                }
                                ToolButton {
                                    objectName: "tariffRemove_" + tariffRow.index
                                    text: "Supprimer"
                                    Accessible.name: "Supprimer le tarif " + tariffRow.modelData.label
                                    Accessible.onPressAction: clicked()
                                    onClicked: settings.removeTariff(tariffRow.index)
                                }
                            }
                        },
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Theme.smallSpacing
                            TextField {
                                id: tariffLabel
                                objectName: "tariffLabelField"
                                Accessible.name: "Nom du tarif"
                                placeholderText: "3 cartons"
                                placeholderTextColor: Theme.grey600
                                Layout.fillWidth: true
                            }
                            ChoiceBox {
                                id: tariffKind
                                objectName: "tariffKindBox"
                                Accessible.name: "Ce que vend le tarif"
                                readonly property int kind: [0, 6, 3][currentIndex]
                                model: ["Cartons", "Planche de 6", "Planche de 3"]
                            }
                            TextField {
                                id: tariffCount
                                objectName: "tariffCountField"
                                Accessible.name: "Nombre de cartons"
                                visible: tariffKind.kind === 0
                                placeholderText: "3"
                                placeholderTextColor: Theme.grey600
                                inputMethodHints: Qt.ImhDigitsOnly
                                Layout.preferredWidth: 60
                            }
                            TextField {
                                id: tariffPrice
                                objectName: "tariffPriceField"
                                Accessible.name: "Prix du tarif"
                                placeholderText: "8,00 €"
                                placeholderTextColor: Theme.grey600
                                inputMethodHints: Qt.ImhFormattedNumbersOnly
                                Layout.preferredWidth: 90
                            }
                            Button {
                                objectName: "tariffAdd"
                                text: "Ajouter"
                                Accessible.name: "Ajouter le tarif"
                                Accessible.onPressAction: clicked()
                                onClicked: tariffTile.add()
                            }
                        },
                        Label {
                            objectName: "tariffProblem"
                            visible: text.length > 0
                            text: tariffTile.problem
                            color: Theme.danger
                            font.pixelSize: Theme.smallSize
                        }
                    ]
                }
                SettingsTileDivider {}
                SettingsTile {
                    icon: "savings"
                    title: "Fond de caisse"
                    subtitle: "Les espèces mises dans la caisse avant la vente (facultatif)"
                    TextField {
                        objectName: "cashFloatField"
                        Accessible.name: "Fond de caisse"
                        text: settings.cashFloatText
                        placeholderText: "0,00"
                        placeholderTextColor: Theme.grey600
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        horizontalAlignment: TextInput.AlignRight
                        Layout.preferredWidth: 160
                        onEditingFinished: settings.setCashFloatText(text)
                    }
                }
            }

            // 6. Zone de danger
            SettingsSectionHeader { icon: "warning"; title: "Zone de danger" }
            SettingsCard {
                tint: Theme.dangerLight
                outline: Theme.dangerOutline
                SettingsTile {
                    icon: "delete_forever"
                    iconColor: Theme.danger
                    title: "Réinitialiser les données"
                    titleColor: Theme.errorText
                    boldTitle: true
                    subtitle: "Cette action supprimera définitivement tous les cartons et parties enregistrés"
                    subtitleColor: Theme.errorText
                    ResetButton {
                        objectName: "resetDataButton"
                        Accessible.name: "Réinitialiser les données"
                        onClicked: resetDataDialog.open()
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    implicitHeight: 1
                    color: Theme.dangerDivider
                }
                SettingsTile {
                    icon: "restore"
                    iconColor: Theme.danger
                    title: "Réinitialiser les paramètres"
                    titleColor: Theme.errorText
                    boldTitle: true
                    subtitle: "Cette action réinitialisera tous les paramètres à leurs valeurs par défaut"
                    subtitleColor: Theme.errorText
                    ResetButton {
                        objectName: "resetSettingsButton"
                        Accessible.name: "Réinitialiser les paramètres"
                        onClicked: resetSettingsDialog.open()
                    }
                }
            }

            Item { implicitHeight: Theme.largeSpacing * 2 }
        }
    }

    // ---- Dialogs ---------------------------------------------------------

    ColorDialog {
        id: colorDialog
        objectName: "colorDialog"
        // The page is created before it is put in the window.
        parentWindow: page.Window.window
        // "theme" or "drawedNumbers"
        property string target
        title: "Choisir une couleur"
        options: ColorDialog.ShowAlphaChannel

        function pick(what) {
            target = what
            selectedColor = settings.colorPickerInitial(what)
            open()
        }

        onAccepted: {
            if (target === "theme")
                settings.themeColor = selectedColor
            else if (target === "drawedNumbers")
                settings.drawnNumbersColor = selectedColor
        }
    }

    FileDialog {
        id: logoDialog
        objectName: "logoFileDialog"
        // The page is created before it is put in the window.
        parentWindow: page.Window.window
        title: "Choisir un logo"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"]
        onAccepted: settings._pickLogo(selectedFile)
    }

    FileDialog {
        id: partnerDialog
        objectName: "partnerFileDialog"
        // The page is created before it is put in the window.
        parentWindow: page.Window.window
        title: "Ajouter un logo"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"]
        onAccepted: settings._pickPartnerLogo(selectedFile)
    }

    ConfirmationDialog {
        id: resetDataDialog
        objectName: "resetDataDialog"
        title: "Réinitialiser les données"
        message: "Êtes-vous sûr de vouloir réinitialiser toutes les données ? Cette action supprimera tous les cartons et parties enregistrés."
        dangerous: true
        onAnswered: yes => {
            if (yes && settings._resetBoxes())
                notice.show("Les données ont été réinitialisées avec succès", { duration: 4000, icon: "" })
        }
    }

    // A tariff whose stake reaches 20 € is saved only once the rule is read.
    ConfirmationDialog {
        id: stakeWarningDialog
        objectName: "stakeWarningDialog"
        title: "Mise de 20 € ou plus"
        confirmText: "Enregistrer quand même"
        onAnswered: yes => {
            if (yes)
                tariffTile.save()
        }
    }

    ConfirmationDialog {
        id: resetSettingsDialog
        objectName: "resetSettingsDialog"
        title: "Réinitialiser les paramètres"
        message: "Êtes-vous sûr de vouloir réinitialiser les paramètres ?"
        onAnswered: yes => {
            if (yes)
                settings.resetSettings()
        }
    }

    TransientNotice {
        id: notice
        objectName: "settingsNotice"
    }
}
