/*
 * Runs a camera into a video sink, takes the frames back from that sink and decodes them one at a
 * time on a pool thread. offerFrame() turns a frame into an image for offerImage(), which launches
 * the decode; the result comes back through m_watcher to onDecoded(). m_busy, set before the
 * launch and cleared once the result is in, is what holds back new frames meanwhile. The worker
 * has its own image, so the camera and the sink may change while it runs.
 */
#include "ui/draw/cardscanner.h"

#include "draw/drawlog.h"
#include "scan/cardcodereader.h"

#include <QCamera>
#include <QCameraDevice>
#include <QtConcurrent/QtConcurrentRun>

namespace ferovine {

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt's media devices start with the audio service: without a sound server
// it warns about it, which says nothing about cameras.
void withoutAudioServiceWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Qt's media devices, made once their start-up warning is set aside.
std::unique_ptr<QMediaDevices> startMediaDevices()
{
    // The message handler is process-wide, so the filter is in place for these few calls and the
    // earlier one is then put back.
    previousHandler = qInstallMessageHandler(withoutAudioServiceWarning);
    auto devices = std::make_unique<QMediaDevices>();
    // The list is thrown away: the call makes the first camera query happen while the filter is
    // installed.
    QMediaDevices::videoInputs();
    qInstallMessageHandler(previousHandler);
    return devices;
}

} // namespace

CardScanner::CardScanner(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<QByteArray>::finished, this, &CardScanner::onDecoded);
}

CardScanner::~CardScanner()
{
    stop();
    // Blocks until a decode under way ends, so that none outlives the scanner.
    m_watcher.waitForFinished();
}

QStringList CardScanner::cameraNames() const
{
    QStringList names;
    if (!m_devices)
        return names; // until the scanner first starts
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        names.append(device.description());
    return names;
}

void CardScanner::setCameraIndex(int index)
{
    if (index == m_cameraIndex)
        return;
    m_cameraIndex = index;
    emit cameraIndexChanged();
    if (m_camera) {
        stop();
        start();
    }
}

bool CardScanner::active() const
{
    return m_camera && m_camera->isActive();
}

void CardScanner::setVideoSink(QVideoSink *sink)
{
    if (sink == m_sink)
        return;
    // Without this, frames of the old sink would still be offered beside those of the new one.
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    if (sink)
        connect(sink, &QVideoSink::videoFrameChanged, this, &CardScanner::offerFrame);
    m_session.setVideoSink(sink);
    emit videoSinkChanged();
}

void CardScanner::setCameraError(const QString &text)
{
    if (text == m_cameraError)
        return;
    m_cameraError = text;
    emit cameraErrorChanged();
}

void CardScanner::start()
{
    if (!m_devices) {
        // Cameras plugged in or out while the dialog is open.
        m_devices = startMediaDevices();
        connect(m_devices.get(), &QMediaDevices::videoInputsChanged, this, &CardScanner::camerasChanged);
        emit camerasChanged();
    }
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (devices.isEmpty()) {
        setCameraError(NoCamera);
        return;
    }
    // Releases any earlier camera first, which is what lets setCameraIndex() restart through here.
    stop();
    setCameraError(QString());
    // An index out of range falls back to the first camera: with two cameras, 5 or -1 opens camera
    // 0, while m_cameraIndex keeps its value.
    const QCameraDevice device = devices.value(m_cameraIndex, devices.first());
    m_camera = std::make_unique<QCamera>(device);
    connect(m_camera.get(), &QCamera::activeChanged, this, &CardScanner::activeChanged);
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &text) {
        qCWarning(lcDraw).noquote() << "Camera error:" << text;
        setCameraError(QStringLiteral("La caméra ne répond pas : %1").arg(text));
    });
    m_session.setCamera(m_camera.get());
    m_camera->start();
}

void CardScanner::stop()
{
    if (!m_camera)
        return;
    m_camera->stop();
    // The session lets go of the camera before it is destroyed, and activeChanged() follows the
    // reset so that its readers find active() false.
    m_session.setCamera(nullptr);
    m_camera.reset();
    emit activeChanged();
}

QImage CardScanner::frameImage(const QVideoFrame &frame)
{
    QVideoFrame copy(frame);
    switch (copy.pixelFormat()) {
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        // The first plane is the luma: the grey picture as it is.
        if (copy.map(QVideoFrame::ReadOnly)) {
            // Lines can be padded, so the stride is passed as well as the width. This image only
            // points into the mapped memory: the deep copy must be made before unmap().
            const QImage luma(copy.bits(0), copy.width(), copy.height(), copy.bytesPerLine(0),
                              QImage::Format_Grayscale8);
            QImage grey = luma.copy();
            copy.unmap();
            return grey;
        }
        break;
    default:
        break;
    }
    return copy.toImage();
}

bool CardScanner::offerFrame(const QVideoFrame &frame)
{
    // Tested before the conversion, so a dropped frame costs none. offerImage() tests again for
    // direct callers and for a conversion that gave a null image.
    if (m_busy || !frame.isValid()) {
        ++m_framesDropped;
        return false;
    }
    return offerImage(frameImage(frame));
}

bool CardScanner::offerImage(const QImage &image)
{
    if (m_busy || image.isNull()) {
        ++m_framesDropped;
        return false;
    }
    m_busy = true;
    emit busyChanged();
    m_watcher.setFuture(QtConcurrent::run([image] { return CardCodeReader::readText(image); }));
    return true;
}

void CardScanner::onDecoded()
{
    const QByteArray text = m_watcher.result();
    ++m_framesRead;
    // Cleared before codeRead(), so a slot on that signal can already offer the next picture.
    m_busy = false;
    emit busyChanged();
    if (!text.isEmpty())
        emit codeRead(QString::fromUtf8(text));
}

} // namespace ferovine
