import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ferovine

// Why and how to give: the reasons, then the two ways of giving.
FerovineDialog {
    id: dialog

    property color accent: Theme.primaryText

    signal kofiClicked()
    signal paypalClicked()

    objectName: "donationDialog"
    preferredWidth: 620
    padding: Theme.largeSpacing
    icon: "volunteer_activism"
    iconColor: dialog.accent
    title: "Faire un don"
    titleSize: Theme.headingSize
    cancelText: "Fermer"
    cancelName: "donationClose"

    contentItem: ScrollView {
        id: scroller
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth
            spacing: Theme.largeSpacing

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: reasons.implicitHeight + 2 * 20
                radius: Theme.radius
                color: Theme.withAlpha(dialog.accent, 0.08)
                border.width: 1
                border.color: Theme.withAlpha(dialog.accent, 0.25)

                ColumnLayout {
                    id: reasons
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 10

                    RowLayout {
                        spacing: 10
                        Icon { name: "info"; size: 22; color: dialog.accent }
                        Label {
                            text: "Pourquoi faire un don ?"
                            font.pixelSize: Theme.largeBodySize
                            font.bold: true
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Cette application gratuite et sans pub à été développée volontairement "
                              + "pour les associations dans le but de maximiser les profits."
                        font.pixelSize: Theme.detailSize
                        wrapMode: Text.Wrap
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "En faisant un don, vous participez activement au développement de "
                              + "mises à jour et frais tels que l'hébergement."
                        font.pixelSize: Theme.detailSize
                        wrapMode: Text.Wrap
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "L'ensemble des bénéfices receuillis seront reversés à une association."
                        font.pixelSize: Theme.detailSize
                        font.weight: Font.Medium
                        color: Theme.successText
                        wrapMode: Text.Wrap
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Choisissez votre méthode de don"
                font.pixelSize: Theme.largeBodySize
                font.weight: Font.Medium
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: Theme.spacing

                Button {
                    objectName: "kofiButton"
                    highlighted: true
                    Material.accent: Theme.kofi
                    Material.elevation: 2
                    leftPadding: 18
                    rightPadding: 18
                    contentItem: RowLayout {
                        spacing: 8
                        Icon { name: "local_cafe"; size: 20; color: Theme.textOnPrimary }
                        Label {
                            text: "Soutenir sur Ko-fi"
                            color: Theme.textOnPrimary
                            font.pixelSize: Theme.detailSize
                            font.weight: Font.Medium
                        }
                    }
                    onClicked: dialog.kofiClicked()
                }
                Button {
                    objectName: "paypalButton"
                    Material.background: Theme.paypalButton
                    Material.elevation: 2
                    leftPadding: 18
                    rightPadding: 18
                    contentItem: RowLayout {
                        spacing: 8
                        Image {
                            source: "qrc:/Ferovine/assets/images/logo_paypal.png"
                            sourceSize.height: 48
                            Layout.preferredHeight: 24
                            Layout.preferredWidth: 24 * implicitWidth / Math.max(1, implicitHeight)
                            fillMode: Image.PreserveAspectFit
                        }
                        Label {
                            text: "Faire un don"
                            color: Theme.paypalText
                            font.pixelSize: Theme.detailSize
                            font.weight: Font.Medium
                        }
                    }
                    onClicked: dialog.paypalClicked()
                }
            }
        }
    }
}
