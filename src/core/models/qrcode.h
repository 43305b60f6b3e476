#pragma once

#include "lottocard.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace ferovine {

// Side, in pixels, of the square picture of a card's QR code.
inline constexpr int QrPictureSide = 200;

// Raised when the encoder refuses a payload.
inline const QString QrFailedMessage = QStringLiteral("QR Code generation failed");

// The QR text of a card: {"number": "N", "numbers": [[a, b, ...], [...], [...]]},
// one space after every colon and comma, blanks written 0.
QByteArray qrPayloadText(qint64 number, const Grid &grid);

// The modules of one QR symbol, row after row.
struct QrSymbol {
    int width = 0;             // modules per side
    std::vector<quint8> dark;  // width * width entries, 1 for a dark module

    bool isDark(int x, int y) const { return dark[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
};

// Encodes `payload` in byte mode, error correction L, at the smallest version
// that holds it. Throws Error(QrFailedMessage) when the encoder fails.
// Safe to call from several threads at once.
QrSymbol encodeQrSymbol(const QByteArray &payload);

// A one-bit picture: `height` rows of `stride` bytes, leftmost pixel in the
// most significant bit, 1 for white and 0 for black.
struct MonoBitmap {
    int width = 0;
    int height = 0;
    int stride = 0;
    QByteArray bits;

    bool isBlack(int x, int y) const
    {
        return (quint8(bits[y * stride + x / 8]) & (0x80 >> (x % 8))) == 0;
    }
};

// Module side, in half pixels, of a symbol of `modules` per side drawn in a
// square of `side` pixels: side / modules rounded to the nearest half pixel,
// or down when rounding up would cut more than half a module off each side.
int qrModuleHalfPixels(int modules, int side = QrPictureSide);

// Draws `symbol` black on white in a `side` x `side` square, each module
// qrModuleHalfPixels() / 2 pixels wide, the symbol centred, no quiet zone
// (a symbol larger than the square loses its outer edge evenly on all sides).
// Each pixel takes the colour of the module under its centre.
MonoBitmap drawQrSymbol(const QrSymbol &symbol, int side = QrPictureSide);

// A PNG file, one-bit greyscale, holding `bitmap`. Rows repeating the row
// above are filtered to zeros, so a QR picture packs into a few hundred bytes.
QByteArray writeMonoPng(const MonoBitmap &bitmap);

// The card's QR picture for `payload`: encoded, drawn in 200 x 200 pixels and
// written as PNG. Throws Error(QrFailedMessage) when the encoder fails.
QByteArray qrPicturePng(const QByteArray &payload);

} // namespace ferovine
