#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QSoundEffect;

namespace ferovine {

// The player of the draw sound. Loading and playing are asynchronous: the
// outcome comes back through the signals.
class DrawSound : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts loading the sound; emits loaded() once.
    virtual void load() = 0;
    // Plays the sound from its start; emits playFailed() when it cannot.
    virtual void play() = 0;

signals:
    void loaded(bool ok, const QString &error);
    void playFailed(const QString &error);
};

// The sound asset of the application, played through the system's audio
// output. A machine without an audio output fails to load, quietly: the page
// then plays nothing.
class SystemDrawSound : public DrawSound {
    Q_OBJECT

public:
    static QUrl defaultSource();

    explicit SystemDrawSound(QUrl source = defaultSource(), QObject *parent = nullptr);
    ~SystemDrawSound() override;

    void load() override;
    void play() override;

private:
    void onStatusChanged();

    QUrl m_source;
    QSoundEffect *m_effect = nullptr;
    bool m_reported = false;
};

} // namespace ferovine
