#pragma once

#include "scan/cardcode.h"

#include <QByteArray>
#include <QImage>

namespace ferovine {

// Reads the QR code of a picture (a camera frame, a page) and says which
// card it is. The picture is turned to grey and handed to ZXing, which finds
// the code at any angle. Holds no state: safe to call from several threads.
class CardCodeReader {
public:
    // The text of the first QR code found in `image`; empty when none is read.
    static QByteArray readText(const QImage &image);
    // readCardCode() of the text found.
    static CardCode decode(const QImage &image);
};

} // namespace ferovine
