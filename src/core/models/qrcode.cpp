#include "qrcode.h"

#include "error.h"

#include <qrencode.h>
#include <zlib.h>

#include <charconv>
#include <cstring>

namespace ferovine {

namespace {

void appendInteger(QByteArray &out, qint64 value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr - digits);
}

// Floor division for a possibly negative numerator and a positive divisor.
int floorDiv(int numerator, int divisor)
{
    const int quotient = numerator / divisor;
    return (numerator % divisor != 0 && numerator < 0) ? quotient - 1 : quotient;
}

void appendBigEndian32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray &png, const char type[4], const char *data, qsizetype size)
{
    appendBigEndian32(png, quint32(size));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data, size);
    const auto *checked = reinterpret_cast<const Bytef *>(png.constData() + start);
    appendBigEndian32(png, quint32(crc32(crc32(0, nullptr, 0), checked, uInt(size + 4))));
}

// One deflate stream per thread, reset between pictures: setting up zlib's
// window and hash tables costs more than compressing a QR picture.
class Deflater {
public:
    Deflater()
    {
        m_ready = deflateInit2(&m_stream, CompressionLevel, Z_DEFLATED, WindowBits, MemoryLevel,
                               Z_DEFAULT_STRATEGY)
                  == Z_OK;
    }
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // The zlib stream of `input`; empty when zlib fails.
    QByteArray compress(const QByteArray &input)
    {
        QByteArray output;
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return output;
        output.resize(qsizetype(deflateBound(&m_stream, uLong(input.size()))));
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        m_stream.avail_in = uInt(input.size());
        m_stream.next_out = reinterpret_cast<Bytef *>(output.data());
        m_stream.avail_out = uInt(output.size());
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return QByteArray();
        output.resize(qsizetype(m_stream.total_out));
        return output;
    }

private:
    static constexpr int CompressionLevel = 3; // 6 packs 5 % tighter at three times the cost
    static constexpr int WindowBits = 15;
    static constexpr int MemoryLevel = 8;

    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

QByteArray qrPayloadText(qint64 number, const Grid &grid)
{
    QByteArray text;
    text.reserve(48 + 4 * 27);
    text.append("{\"number\": \"");
    appendInteger(text, number);
    text.append("\", \"numbers\": [");
    for (qsizetype r = 0; r < grid.size(); ++r) {
        if (r > 0)
            text.append(", ");
        text.append('[');
        const QList<qint64> &row = grid[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text.append(", ");
            appendInteger(text, row[c]);
        }
        text.append(']');
    }
    text.append("]}");
    return text;
}

QString LottoCard::qrPayload() const
{
    return QString::fromLatin1(qrPayloadText(number, numbersList));
}

QrSymbol encodeQrSymbol(const QByteArray &payload)
{
    QRcode *code = QRcode_encodeData(int(payload.size()),
                                     reinterpret_cast<const unsigned char *>(payload.constData()),
                                     0, QR_ECLEVEL_L);
    if (!code)
        throw Error(QrFailedMessage);
    QrSymbol symbol;
    symbol.width = code->width;
    const std::size_t modules = std::size_t(code->width) * std::size_t(code->width);
    symbol.dark.resize(modules);
    for (std::size_t i = 0; i < modules; ++i)
        symbol.dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return symbol;
}

int qrModuleHalfPixels(int modules, int side)
{
    const int nearest = std::max(1, (4 * side + modules) / (2 * modules));
    // Rounding up makes the symbol larger than the square. Up to half a module
    // lost on each side the code still reads; beyond, its finder patterns
    // would be cut away, so the side is rounded down instead.
    if ((modules - 1) * nearest > 2 * side && nearest > 1)
        return nearest - 1;
    return nearest;
}

MonoBitmap drawQrSymbol(const QrSymbol &symbol, int side)
{
    MonoBitmap bitmap;
    bitmap.width = side;
    bitmap.height = side;
    bitmap.stride = (side + 7) / 8;
    bitmap.bits.fill(char(0xff), qsizetype(bitmap.stride) * side);
    const int modules = symbol.width;
    if (modules <= 0)
        return bitmap;

    // Work in quarter pixels: a module is 2k quarters wide (k half pixels),
    // the symbol starts `offset` quarters from the edge and a pixel's centre
    // lies at 4x + 2. A pixel takes the colour of the module under its centre.
    const int moduleQuarters = 2 * qrModuleHalfPixels(modules, side);
    const int offset = 2 * side - modules * moduleQuarters / 2;
    // A centre falling exactly on the border of two modules goes to the one
    // nearer the middle of the square, so both sides are drawn alike.
    std::vector<int> moduleAt(std::size_t(side), -1);
    for (int x = 0; x < side; ++x) {
        const int fromSymbol = 4 * x + 2 - offset;
        int m = floorDiv(fromSymbol, moduleQuarters);
        if (fromSymbol % moduleQuarters == 0 && 4 * x + 2 > 2 * side)
            --m;
        if (m >= 0 && m < modules)
            moduleAt[std::size_t(x)] = m;
    }

    // The bytes and bits of each module column, so that a row is drawn with a
    // few masks per module rather than pixel by pixel.
    struct Span {
        int module;
        int byte;
        quint8 mask;
    };
    std::vector<Span> spans;
    spans.reserve(std::size_t(modules) + std::size_t(side) / 8 + 1);
    for (int x = 0; x < side; ++x) {
        const int m = moduleAt[std::size_t(x)];
        if (m < 0)
            continue;
        const quint8 bit = quint8(0x80u >> (x & 7));
        if (!spans.empty() && spans.back().module == m && spans.back().byte == (x >> 3))
            spans.back().mask |= bit;
        else
            spans.push_back({m, x >> 3, bit});
    }

    char *bits = bitmap.bits.data();
    int drawnRow = -1;
    const char *drawnBits = nullptr;
    for (int y = 0; y < side; ++y) {
        const int my = moduleAt[std::size_t(y)];
        if (my < 0)
            continue;
        char *row = bits + std::size_t(y) * std::size_t(bitmap.stride);
        if (my == drawnRow) {
            std::memcpy(row, drawnBits, std::size_t(bitmap.stride));
            continue;
        }
        const quint8 *moduleRow = symbol.dark.data() + std::size_t(my) * std::size_t(modules);
        for (const Span &span : spans) {
            // Without a branch: the mask is kept for a dark module, zeroed otherwise.
            const quint8 clear = quint8(span.mask & (0u - moduleRow[span.module]));
            row[span.byte] = char(quint8(row[span.byte]) & quint8(~clear));
        }
        drawnRow = my;
        drawnBits = row;
    }
    return bitmap;
}

QByteArray writeMonoPng(const MonoBitmap &bitmap)
{
    const qsizetype rowBytes = (bitmap.width + 7) / 8;
    QByteArray scanlines(qsizetype(bitmap.height) * (rowBytes + 1), Qt::Uninitialized);
    char *out = scanlines.data();
    const char *previous = nullptr;
    for (int y = 0; y < bitmap.height; ++y) {
        const char *row = bitmap.bits.constData() + qsizetype(y) * bitmap.stride;
        if (previous && std::memcmp(row, previous, std::size_t(rowBytes)) == 0) {
            *out++ = 2; // "Up": every byte equals the byte above
            std::memset(out, 0, std::size_t(rowBytes));
        } else {
            *out++ = 0; // "None"
            std::memcpy(out, row, std::size_t(rowBytes));
        }
        out += rowBytes;
        previous = row;
    }

    thread_local Deflater deflater;
    const QByteArray compressed = deflater.compress(scanlines);
    if (compressed.isEmpty())
        throw Error(QStringLiteral("PNG compression failed"));

    QByteArray png;
    png.reserve(8 + 25 + 12 + compressed.size() + 12);
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian32(header, quint32(bitmap.width));
    appendBigEndian32(header, quint32(bitmap.height));
    const char format[5] = {1, 0, 0, 0, 0}; // bit depth 1, greyscale, deflate, filters, no interlace
    header.append(format, 5);
    appendChunk(png, "IHDR", header.constData(), header.size());
    appendChunk(png, "IDAT", compressed.constData(), compressed.size());
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

QByteArray qrPicturePng(const QByteArray &payload)
{
    return writeMonoPng(drawQrSymbol(encodeQrSymbol(payload)));
}

QByteArray LottoCard::generateQrCodeImage()
{
    QByteArray png = qrPicturePng(qrPayloadText(number, numbersList));
    qrcodeImage = QString::fromLatin1(png.toBase64());
    return png;
}

void LottoCard::generateAndStoreQrCodeImage()
{
    if (!qrcodeImageBytes)
        qrcodeImageBytes = generateQrCodeImage();
}

} // namespace ferovine
