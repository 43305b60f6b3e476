#pragma once

// Small helpers shared by the box tests and their helper program.

#include "models/lottocard.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <zlib.h>

namespace ferovine::test {

// A generated-looking card with a grid, its flat form and `qrBytes` bytes of picture.
inline std::shared_ptr<LottoCard> makeCard(qint64 number, int qrBytes = 64)
{
    auto card = std::make_shared<LottoCard>(number, QStringLiteral("Série A"), QString(),
                                            CardState::New, QStringLiteral("Club"), std::nullopt,
                                            false);
    card->numbersList = {{1, 0, 20 + number % 10, 0, 40, 0, 60, 0, 80},
                         {0, 11, 0, 31, 0, 51, 0, 71, 0},
                         {2, 0, 22, 0, 42, 0, 62, 0, 82}};
    card->flatNumbersList = card->numbersList[0] + card->numbersList[1] + card->numbersList[2];
    QByteArray png(qrBytes, Qt::Uninitialized);
    for (int i = 0; i < qrBytes; ++i)
        png[i] = char((number * 31 + i * 7) & 0xff);
    card->qrcodeImageBytes = png;
    card->qrcodeImage = QString::fromLatin1(png.toBase64());
    return card;
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray le32(quint32 v)
{
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(b, 4);
}

// A frame around `body` (key and value): length, body, CRC-32 of both.
inline QByteArray frameAround(const QByteArray &body)
{
    QByteArray frame = le32(quint32(body.size() + 8)) + body;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(frame.constData()), uInt(frame.size()));
    return frame + le32(quint32(crc));
}

} // namespace ferovine::test

namespace ferovine::test {

// One step of the writer that the crash test kills: step i of run r stores
// a new key, stores the previous key again, or deletes the key stored two
// steps before, in a fixed cycle. The number tells run and step.
struct WriterStep {
    bool remove = false;
    QString key;
    qint64 number = 0;
};

inline QString writerKey(int run, int step) { return QStringLiteral("r%1-s%2").arg(run).arg(step); }

inline WriterStep writerStep(int run, int step)
{
    const qint64 number = qint64(run) * 1000000 + step;
    switch (step % 4) {
    case 2:
        return {false, writerKey(run, step - 1), number};
    case 3:
        return {true, writerKey(run, step - 2), 0};
    default:
        return {false, writerKey(run, step), number};
    }
}

// Cards of the crash test carry pictures of varied size, so that frames
// span several disk blocks now and then.
inline int writerPictureSize(qint64 number) { return 200 + int(number % 7) * 700; }

} // namespace ferovine::test
