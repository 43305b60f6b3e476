import QtQuick

// A strong blur of `source`, an item kept out of sight (visible: false) with
// room around what it shows for the blur to fade into. The picture is halved
// four times down to a sixteenth, each step read back smoothly, then brought
// halfway up and stretched: no shader of its own, so it costs nothing to
// prepare at start, even on a laptop without a graphics chip.
Item {
    id: blur

    property Item source

    function _size(divisor) {
        return Qt.size(Math.max(1, Math.ceil(width / divisor)), Math.max(1, Math.ceil(height / divisor)))
    }

    ShaderEffectSource {
        id: half
        visible: false
        width: blur.width
        height: blur.height
        sourceItem: blur.source
        smooth: true
        textureSize: blur._size(2)
    }
    ShaderEffectSource {
        id: quarter
        visible: false
        width: blur.width
        height: blur.height
        sourceItem: half
        smooth: true
        textureSize: blur._size(4)
    }
    ShaderEffectSource {
        id: eighth
        visible: false
        width: blur.width
        height: blur.height
        sourceItem: quarter
        smooth: true
        textureSize: blur._size(8)
    }
    ShaderEffectSource {
        id: sixteenth
        visible: false
        width: blur.width
        height: blur.height
        sourceItem: eighth
        smooth: true
        textureSize: blur._size(16)
    }
    ShaderEffectSource {
        id: back
        visible: false
        width: blur.width
        height: blur.height
        sourceItem: sixteenth
        smooth: true
        textureSize: blur._size(4)
    }
    ShaderEffectSource {
        anchors.fill: parent
        sourceItem: back
        smooth: true
    }
}
