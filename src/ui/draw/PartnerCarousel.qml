import QtQuick

// The partners' logos, one at a time, each moving up to make room for the
// next every 10 seconds with a 250 ms slide, endlessly.
Item {
    id: carousel

    property var sources: []
    property int interval: 10000
    property int slideDuration: 250

    // The logo shown, and the next one sliding in below it.
    property int current: 0
    readonly property int count: sources.length

    clip: true
    onSourcesChanged: {
        current = 0
        strip.y = 0
    }

    Timer {
        objectName: "carouselTimer"
        interval: carousel.interval
        repeat: true
        running: carousel.count > 1 && carousel.visible
        onTriggered: slide.restart()
    }

    SequentialAnimation {
        id: slide
        NumberAnimation {
            target: strip
            property: "y"
            from: 0
            to: -carousel.height
            duration: carousel.slideDuration
            easing.type: Easing.InOutQuad
        }
        ScriptAction {
            script: {
                carousel.current = (carousel.current + 1) % carousel.count
                strip.y = 0
            }
        }
    }

    Column {
        id: strip
        width: carousel.width

        Repeater {
            model: carousel.count > 0 ? (carousel.count > 1 ? 2 : 1) : 0
            delegate: Item {
                required property int index
                width: carousel.width
                height: carousel.height
                Image {
                    objectName: "partnerLogo"
                    anchors.fill: parent
                    anchors.margins: 5
                    source: carousel.sources[(carousel.current + parent.index) % carousel.count]
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    smooth: true
                }
            }
        }
    }
}
