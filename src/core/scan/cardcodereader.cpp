/*
 * Gets the bytes of a QR code out of a picture through ZXing, then leaves it to readCardCode to
 * judge them; a null picture or a failed read gives empty bytes, which become Unreadable.
 */
#include "cardcodereader.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace ferovine {

QByteArray CardCodeReader::readText(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points at the pixels of grey, which must outlive the read. The row length is
    // passed because QImage pads rows to 4 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setMaxNumberOfSymbols(1);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return {};
    const ZXing::ByteArray &bytes = result.bytes();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

CardCode CardCodeReader::decode(const QImage &image)
{
    return readCardCode(readText(image));
}

} // namespace ferovine
