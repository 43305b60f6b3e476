#pragma once

#include <QByteArray>
#include <QFutureWatcher>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QCamera;

namespace ferovine {

// The camera of the scanner dialog: lists the cameras, runs the chosen one
// into a video sink (the dialog's VideoOutput) and reads the QR code of its
// frames on a worker with CardCodeReader. One frame is read at a time: the
// frames that arrive meanwhile are dropped, never queued.
class CardScanner : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The cameras' names, once the scanner started; a choice is shown when there are several.
    Q_PROPERTY(QStringList cameraNames READ cameraNames NOTIFY camerasChanged)
    Q_PROPERTY(int cameraIndex READ cameraIndex WRITE setCameraIndex NOTIFY cameraIndexChanged)
    // The camera runs.
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    // "Aucune caméra détectée", or what the camera said when it failed; empty when all is well.
    Q_PROPERTY(QString cameraError READ cameraError NOTIFY cameraErrorChanged)
    // The sink that shows the frames and hands them here (VideoOutput.videoSink).
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    // A frame is being read.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    static inline const QString NoCamera = QStringLiteral("Aucune caméra détectée");

    explicit CardScanner(QObject *parent = nullptr);
    ~CardScanner() override;

    QStringList cameraNames() const;
    int cameraIndex() const { return m_cameraIndex; }
    void setCameraIndex(int index);
    bool active() const;
    QString cameraError() const { return m_cameraError; }
    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);
    bool busy() const { return m_busy; }
    // Frames read and frames dropped since the scanner was made.
    int framesRead() const { return m_framesRead; }
    int framesDropped() const { return m_framesDropped; }

    // Starts the chosen camera; says "Aucune caméra détectée" when there is none.
    Q_INVOKABLE void start();
    // Stops and releases the camera (the dialog closes).
    Q_INVOKABLE void stop();

    // A frame of the sink: read on the worker unless a frame is being read
    // (then dropped). False when dropped.
    bool offerFrame(const QVideoFrame &frame);
    // The same for a picture.
    bool offerImage(const QImage &image);

    // The picture of a frame, in grey when the frame carries a luma plane.
    static QImage frameImage(const QVideoFrame &frame);

signals:
    void camerasChanged();
    void cameraIndexChanged();
    void activeChanged();
    void cameraErrorChanged();
    void videoSinkChanged();
    void busyChanged();
    // The text of a QR code read in a frame; frames without one say nothing.
    void codeRead(const QString &text);

private:
    void setCameraError(const QString &text);
    void onDecoded();

    std::unique_ptr<QMediaDevices> m_devices; // made when the scanner first starts
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
    QPointer<QVideoSink> m_sink;
    QFutureWatcher<QByteArray> m_watcher;
    int m_cameraIndex = 0;
    QString m_cameraError;
    bool m_busy = false;
    int m_framesRead = 0;
    int m_framesDropped = 0;
};

} // namespace ferovine
