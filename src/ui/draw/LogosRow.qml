import QtQuick
import QtQuick.Layouts
import Ferovine

// The association's logo and, beside it, the partners' carousel.
RowLayout {
    id: logos

    property var drawState
    property real logoHeight: 200

    spacing: 10
    Image {
        objectName: "associationLogo"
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
