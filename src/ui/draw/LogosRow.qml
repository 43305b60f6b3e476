import QtQuick
import QtQuick.Layouts
import Ferovine

// The association's logo and, beside it, the partners' carousel.
RowLayout {
    id: logos

    property var drawState
    property real logoHeight: 200
    // Off where the association's logo is shown elsewhere (the public screen's header).
    property bool showAssociationLogo: true

    spacing: 10
    Image {
        objectName: "associationLogo"
        visible: logos.showAssociationLogo
        Layout.preferredWidth: logos.logoHeight * 1.5
        Layout.preferredHeight: logos.logoHeight
        source: logos.drawState ? logos.drawState.pictureUrl : ""
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
    PartnerCarousel {
        objectName: "partnerCarousel"
        Layout.fillWidth: true
        Layout.preferredHeight: logos.logoHeight
        sources: logos.drawState ? logos.drawState.partnerLogoUrls : []
    }
}
