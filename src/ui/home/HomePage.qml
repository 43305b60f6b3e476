import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// The dashboard, page of the route "/": the navigation rail, the figures of
// the evening, the news and donation banners, and the dialogs.
Page {
    id: page

    objectName: "homePage"
    // The page itself takes the focus first: a screen reader says its name.
    Accessible.name: "Tableau de bord"

    readonly property alias state: homeState
    readonly property color accent: homeState.themeColor

    HomePageState {
        id: homeState
        firstStart: LotoAppState.firstStart
        active: LotoAppState.currentRoute === "/"

        onOpenRoute: (route) => LotoAppState.push(route)
        onTutorialsRequested: tutorialsDialog.open()
        onFirstLaunchDialogRequested: welcomeDialog.open()
        onNotify: (message, duration, icon, action) => {
            const options = { duration: duration }
            if (icon.length > 0)
                options.icon = icon
            if (action.length > 0)
                options.action = action
            reportNotice.show(message, options)
        }
    }

    // Ctrl+1 to Ctrl+6 open the rail's destinations while the dashboard is shown.
    Instantiator {
        model: homeState.destinations
        delegate: Shortcut {
            required property int index
            sequence: "Ctrl+" + (index + 1)
            enabled: page.StackView.status === StackView.Active
            onActivated: homeState._onDestinationSelected(index)
        }
    }

    // The page opened over the dashboard: the figures are read again once it
    // is gone and has closed its boxes.
    property Item pageOnTop: null
    StackView.onDeactivated: pageOnTop = StackView.view ? StackView.view.currentItem : null

    Connections {
        target: LotoAppState
        function onReturnedToDashboard(fromRoute) {
            homeState.returnedFrom(fromRoute, page.pageOnTop)
            page.pageOnTop = null
        }
    }

    // The welcome dialog comes once the page is on screen.
    Component.onCompleted: Qt.callLater(() => {
        if (homeState.welcomeDue)
            homeState.showFirstLaunchDialog()
    })

    background: Rectangle {
        color: Material.background
        Image {
            anchors.fill: parent
            source: "qrc:/Ferovine/assets/images/background.jpg"
            fillMode: Image.PreserveAspectCrop
            opacity: 0.10
            asynchronous: true
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // ---- navigation rail --------------------------------------------
        Pane {
            id: rail
            objectName: "navigationRail"
            Layout.fillHeight: true
            Layout.preferredWidth: 168
            padding: 0
            Material.elevation: 0
            Material.background: Theme.surface

            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: Theme.largeSpacing
                anchors.bottomMargin: Theme.spacing
                spacing: 4

                Image {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: Theme.spacing
                    source: "qrc:/Ferovine/assets/icon/icon.png"
                    sourceSize: Qt.size(56, 56)
                    Accessible.name: "Ferovine"
                }

                Repeater {
                    model: homeState.destinations
                    delegate: ItemDelegate {
                        id: destination
                        required property var modelData
                        required property int index
                        readonly property bool selected: index === homeState.selectedDestination

                        objectName: "destination" + index
                        Layout.fillWidth: true
                        Layout.leftMargin: Theme.smallSpacing
                        Layout.rightMargin: Theme.smallSpacing
                        topPadding: 10
                        bottomPadding: 10
                        // A Tab stop, opened by Space or Enter, named for a screen reader;
                        // its tooltip gives its key.
                        text: modelData.label
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: modelData.label
                        Accessible.description: "Ctrl+" + (index + 1)
                        Accessible.onPressAction: clicked()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        ToolTip.visible: hovered || visualFocus
                        ToolTip.delay: visualFocus ? 0 : 600
                        ToolTip.text: modelData.label + " (Ctrl+" + (index + 1) + ")"
                        onClicked: homeState._onDestinationSelected(index)

                        background: Rectangle {
                            radius: Theme.radius
                            color: destination.selected
                                   ? Theme.withAlpha(page.accent, 0.12)
                                   : destination.hovered ? Theme.hoverFill : "transparent"
                            border.width: destination.visualFocus ? 2 : 0
                            border.color: Theme.focusRing
                        }
                        contentItem: ColumnLayout {
                            spacing: 4
                            Icon {
                                Layout.alignment: Qt.AlignHCenter
                                name: destination.selected ? destination.modelData.selectedIcon
                                                           : destination.modelData.icon
                                size: destination.selected ? 28 : 24
                                color: destination.selected ? page.accent : Theme.grey600
                            }
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: destination.modelData.label
                                font.pixelSize: Theme.smallSize
                                font.weight: destination.selected ? Font.Bold : Font.Normal
                                color: destination.selected ? Theme.tintInk(page.accent) : Material.foreground
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }

                Item { Layout.fillHeight: true }

                // Bottom left corner: donation (while its banner is hidden), about, version.
                Button {
                    objectName: "smallDonateButton"
                    Accessible.onPressAction: clicked()
                    visible: !homeState.showDonationBanner
                    Layout.alignment: Qt.AlignHCenter
                    flat: true
                    font.pixelSize: Theme.smallSize
                    text: "Faire un don"
                    icon.source: ""
                    leftPadding: 10
                    rightPadding: 12
                    contentItem: RowLayout {
                        spacing: 6
                        Icon { name: "volunteer_activism"; size: 18; color: Theme.danger }
                        Label { text: "Faire un don"; font.pixelSize: Theme.smallSize; font.weight: Font.Medium }
                    }
                    onClicked: donationDialog.open()
                }
                Button {
                    objectName: "aboutButton"
                    text: "A propos"
                    Accessible.onPressAction: clicked()
                    Layout.alignment: Qt.AlignHCenter
                    flat: true
                    leftPadding: 10
                    rightPadding: 12
                    contentItem: RowLayout {
                        spacing: 6
                        Icon { name: "help_outline"; size: 18; color: Theme.grey600 }
                        Label { text: "A propos"; font.pixelSize: Theme.subtitleSize; font.weight: Font.Medium }
                    }
                    onClicked: aboutDialog.open()
                }
                Label {
                    objectName: "versionLabel"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Version " + homeState.version
                    color: Theme.grey600
                    font.pixelSize: Theme.detailSize
                }
            }
        }
        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: Theme.navigationDivider
        }

        // ---- main area --------------------------------------------------
        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                id: main
                width: Math.min(scroller.availableWidth - 2 * 40, 1500)
                x: (scroller.availableWidth - width) / 2
                spacing: Theme.largeSpacing

                Label {
                    objectName: "welcomeTitle"
                    Layout.fillWidth: true
                    Layout.topMargin: 36
                    horizontalAlignment: Text.AlignHCenter
                    text: "Bienvenue sur Ferovine"
                    font.pixelSize: Theme.largeTitleSize
                    font.bold: true
                }

                // Dashboard card with the statistics.
                Pane {
                    objectName: "dashboardCard"
                    Layout.fillWidth: true
                    padding: Theme.largeSpacing
                    background: Rectangle {
                        radius: 16
                        color: Theme.surface
                        SoftShadow {
                            anchors.fill: parent
                            z: -1 // under the card
                            radius: 16
                        }
                    }

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: Theme.spacing

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            Icon { name: "dashboard"; size: 24; color: page.accent }
                            Label {
                                text: "Tableau de bord"
                                font.pixelSize: Theme.subheadingSize
                                font.bold: true
                                color: Theme.tintInk(page.accent)
                            }
                            Item { Layout.fillWidth: true }
                            BusyIndicator {
                                objectName: "reportBusy"
                                visible: homeState.reportBusy
                                running: visible
                                Layout.preferredWidth: 32
                                Layout.preferredHeight: 32
                            }
                            // The evening's report: a PDF and the CSV files of the treasurer.
                            Button {
                                Accessible.onPressAction: clicked()
                                objectName: "reportButton"
                                text: "Bilan de la soirée"
                                enabled: !homeState.reportBusy
                                highlighted: true
                                Material.accent: Theme.underWhite(page.accent)
                                icon.source: ""
                                contentItem: RowLayout {
                                    spacing: 8
                                    Icon {
                                        name: "assessment"
                                        size: 20
                                        color: Theme.textOnPrimary
                                    }
                                    Label {
                                        text: "Bilan de la soirée"
                                        font.bold: true
                                        color: Theme.textOnPrimary
                                    }
                                }
                                onClicked: homeState.writeReport()
                            }
                        }

                        GridLayout {
                            id: statGrid
                            readonly property int cardCount: homeState.showFinancialData ? 6 : 3
                            Layout.fillWidth: true
                            columns: width >= cardCount * 225 ? cardCount : 3
                            columnSpacing: 14
                            rowSpacing: 14

                            StatCard {
                                objectName: "statGames"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                tint: Theme.statGames
                                icon: "casino"
                                title: "Parties"
                                value: String(homeState.games)
                            }
                            StatCard {
                                objectName: "statCards"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                tint: Theme.statCards
                                icon: "grid_4x4"
                                title: "Cartons"
                                value: String(homeState.cards)
                                subtitle: homeState.soldShareText
                            }
                            StatCard {
                                objectName: "statPrizes"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                tint: Theme.statPrizes
                                icon: "card_giftcard"
                                title: "Lots"
                                value: String(homeState.prizes)
                                subtitle: homeState.validatedShareText
                            }
                            StatCard {
                                objectName: "statExpenses"
                                visible: homeState.showFinancialData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                tint: Theme.statExpenses
                                icon: "shopping_cart"
                                title: "Dépenses"
                                value: homeState.expensesText
                                trackHover: true
                                blurred: !homeState.moneyHovered
                                onHoveredChanged: homeState.moneyHovered = hovered
                            }
                            StatCard {
                                objectName: "statReceipts"
                                visible: homeState.showFinancialData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                tint: Theme.statReceipts
                                icon: "euro"
                                title: "Recettes"
                                value: homeState.receiptsText
                                trackHover: true
                                blurred: !homeState.moneyHovered
                                onHoveredChanged: homeState.moneyHovered = hovered
                            }
                            StatCard {
                                objectName: "statProfit"
                                visible: homeState.showFinancialData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                tint: homeState.profitNegative ? Theme.statLoss : Theme.statProfit
                                icon: "account_balance"
                                title: "Profit"
                                value: homeState.profitText
                                trackHover: true
                                blurred: !homeState.moneyHovered
                                onHoveredChanged: homeState.moneyHovered = hovered
                            }
                        }
                    }
                }

                // The door's till, once something was sold at the door.
                DashboardBanner {
                    objectName: "tillBanner"
                    visible: homeState.showFinancialData && homeState.tillLines.length > 0
                    Layout.fillWidth: true
                    tint: Theme.info
                    icon: "point_of_sale"
                    title: "Caisse de l'entrée"
                    closeObjectName: "closeTillBanner"
                    closable: false

                    Repeater {
                        model: homeState.tillLines
                        delegate: Label {
                            required property string modelData
                            Layout.fillWidth: true
                            text: modelData
                            font.pixelSize: Theme.detailSize
                            wrapMode: Text.Wrap
                        }
                    }
                }

                // News of this version.
                DashboardBanner {
                    objectName: "updateBanner"
                    visible: homeState.showUpdateBanner
                    Layout.fillWidth: true
                    tint: Theme.success
                    icon: "newspaper"
                    title: "Nouveautés de la version " + homeState.version
                    closeObjectName: "closeUpdateBanner"
                    onCloseClicked: homeState._closeUpdateBanner()

                    Repeater {
                        model: homeState.updateNotes
                        delegate: Label {
                            required property string modelData
                            Layout.fillWidth: true
                            text: modelData
                            font.pixelSize: Theme.detailSize
                            wrapMode: Text.Wrap
                        }
                    }
                }

                // Request for donations.
                DashboardBanner {
                    objectName: "donationBanner"
                    visible: homeState.showDonationBanner
                    Layout.fillWidth: true
                    tint: page.accent
                    icon: "volunteer_activism"
                    title: "Soutenez Ferovine"
                    closeObjectName: "closeDonationBanner"
                    onCloseClicked: homeState._closeDonationBanner()

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacing
                        Label {
                            Layout.fillWidth: true
                            text: "Ferovine est gratuit et sans publicité. Un don, même modeste, "
                                  + "aide à financer les mises à jour et l'hébergement."
                            font.pixelSize: Theme.detailSize
                            wrapMode: Text.Wrap
                        }
                        Button {
                            Accessible.onPressAction: clicked()
                            objectName: "donateButton"
                            text: "Faire un don"
                            highlighted: true
                            Material.accent: Theme.underWhite(page.accent)
                            icon.source: ""
                            onClicked: donationDialog.open()
                        }
                    }
                }

                Item { Layout.preferredHeight: Theme.largeSpacing }
            }
        }
    }

    TransientNotice {
        id: reportNotice
        objectName: "homeNotice"
        onActionTriggered: homeState.undoShownDeletion()
        onClosed: homeState.noticeClosed()
    }

    // The dialogs are made when they first open.
    LazyDialog {
        id: welcomeDialog
        dialog: Component {
            WelcomeDialog {
                contactEmail: homeState.contactEmail
                onCloseClicked: homeState._closeFirstLaunchDialog()
                onOpenSettingsClicked: homeState._openSettingsFromFirstLaunch()
            }
        }
    }
    LazyDialog {
        id: donationDialog
        dialog: Component {
            DonationDialog {
                onPaypalClicked: homeState._donatePaypal()
                onKofiClicked: homeState._donateKofi()
            }
        }
    }
    LazyDialog {
        id: aboutDialog
        dialog: Component {
            AboutDialog {
                onPrivacyClicked: homeState._goToPrivacy()
                onLicenceClicked: homeState._goToLicence()
                onWebsiteClicked: homeState._goToWebsite()
                onContactClicked: homeState._writeToContact()
            }
        }
    }
    LazyDialog {
        id: tutorialsDialog
        dialog: Component {
            TutorialsDialog {
                onSettingsVideoClicked: homeState._visitSettingsVideo()
                onCardsVideoClicked: homeState._visitCardsVideo()
                onGamesVideoClicked: homeState._visitGamesVideo()
                onDrawsVideoClicked: homeState._visitDrawsVideo()
            }
        }
    }
}
