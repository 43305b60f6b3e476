#include "ui/draw/drawsound.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>

namespace ferovine {

namespace {

// Whether the platform can have an audio output at all. On Linux the sound
// server is asked only when its socket exists: without one (a build machine,
// a session without sound) the multimedia layer would only print warnings.
bool soundServerReachable()
{
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsSet("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native")))
        return true;
    return QFileInfo::exists(QStringLiteral("/run/pulse/native"));
#else
    return true;
#endif
}

} // namespace

QUrl SystemDrawSound::defaultSource()
{
    return QUrl(QStringLiteral("qrc:/Ferovine/assets/sounds/notification_simple.wav"));
}

SystemDrawSound::SystemDrawSound(QUrl source, QObject *parent)
    : DrawSound(parent), m_source(std::move(source))
{
}

SystemDrawSound::~SystemDrawSound() = default;

void SystemDrawSound::load()
{
    // Reported after the caller's own start-up, as a real load would be.
    const auto fail = [this](const QString &error) {
        QTimer::singleShot(0, this, [this, error] { emit loaded(false, error); });
    };
    if (!soundServerReachable() || QMediaDevices::audioOutputs().isEmpty()) {
        fail(QStringLiteral("no audio output device"));
        return;
    }
    if (m_source.scheme() == QLatin1String("qrc") &&
        !QFileInfo::exists(QLatin1Char(':') + m_source.path())) {
        fail(QStringLiteral("missing sound %1").arg(m_source.toString()));
        return;
    }
    m_effect = new QSoundEffect(this);
    connect(m_effect, &QSoundEffect::statusChanged, this, &SystemDrawSound::onStatusChanged);
    m_effect->setSource(m_source);
}

void SystemDrawSound::onStatusChanged()
{
    const QSoundEffect::Status status = m_effect->status();
    if (!m_reported) {
        if (status == QSoundEffect::Ready || status == QSoundEffect::Error) {
            m_reported = true;
            const bool ready = status == QSoundEffect::Ready;
            emit loaded(ready, ready ? QString()
                                     : QStringLiteral("cannot decode %1").arg(m_source.toString()));
        }
        return;
    }
    if (status == QSoundEffect::Error)
        emit playFailed(QStringLiteral("the audio output reported an error"));
}

void SystemDrawSound::play()
{
    if (!m_effect || m_effect->status() != QSoundEffect::Ready) {
        emit playFailed(QStringLiteral("the sound is not ready"));
        return;
    }
    if (m_effect->isPlaying())
        m_effect->stop();
    m_effect->play();
}

} // namespace ferovine
