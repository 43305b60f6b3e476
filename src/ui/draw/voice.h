#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

class QTextToSpeech;
class QTimer;

namespace ferovine {

// "dix-sept" for 17, "soixante et onze" for 71, "quatre-vingts" for 80: the
// words of a drawn number (1..90) as a caller says them; other numbers stay
// in digits.
QString frenchNumberWords(int n);
// "Carton gagnant : numéro 12"
QString winnerAnnouncement(qint64 cardNumber);

class Voice;
// Why `voice` cannot read aloud, for the user; empty when it can. No voice
// at all is a reason too.
QString voiceUnavailableReason(const Voice *voice);

// A French speaker. Texts said while another is being read wait their turn.
class Voice : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Empty when French can be read aloud; otherwise why not, for the user.
    virtual QString unavailableReason() const = 0;
    bool available() const { return unavailableReason().isEmpty(); }
    // Unavailable only while its engine is being opened: a wait, not a fault.
    virtual bool starting() const { return false; }
    virtual void say(const QString &text) = 0;

signals:
    // The engine stopped working (or came back).
    void availabilityChanged();
};

// The system's speech engine (Qt TextToSpeech) with a French voice. A machine
// without an engine or without a French voice is simply unavailable.
//
// Opening an engine may wait on its service without end (a speech service
// that accepts the connection and never answers): it is first tried on a
// thread of its own, and the engine the voice speaks with is made only once
// that try has come back. Until then the voice is unavailable; past the
// deadline, its service is said not to answer.
class SystemVoice : public Voice {
    Q_OBJECT

public:
    // Opens an engine and closes it again; false when none opens. Runs on
    // its own thread, and may never return.
    using EngineTry = std::function<bool()>;
    static constexpr int StartDeadlineMs = 3000;

    // The application holds one (LotoApp::voice()).
    explicit SystemVoice(QObject *parent = nullptr);
    // For tests: the try and the deadline.
    SystemVoice(EngineTry engineTry, int deadlineMs, QObject *parent = nullptr);
    ~SystemVoice() override;

    QString unavailableReason() const override { return m_reason; }
    bool starting() const override { return m_reason == StartingReason; }
    void say(const QString &text) override;

    static const QString StartingReason;
    static const QString NotAnsweringReason;

private:
    struct Start;
    void tried(bool opened);
    void setReason(const QString &reason);
    void evaluate();
    void sayNext();

    QTextToSpeech *m_speech = nullptr;
    QString m_reason;
    QStringList m_queue;
    std::shared_ptr<Start> m_start;
};

// What the draw page reads aloud, in order. A text that follows the draw
// sound waits until the sound has played, and every text said meanwhile
// waits behind it.
class VoiceAnnouncer : public QObject {
    Q_OBJECT

public:
    // How long the draw sound lasts before the voice may speak.
    static constexpr int SoundLeadMs = 800;

    explicit VoiceAnnouncer(Voice *voice, QObject *parent = nullptr);

    Voice *voice() const { return m_voice; }
    void setVoice(Voice *voice);
    void announce(const QString &text, bool afterSound);
    // Forgets what has not been said yet (the page is left).
    void clear();

private:
    void flush();

    QPointer<Voice> m_voice;
    QTimer *m_lead = nullptr;
    QStringList m_pending;
};

} // namespace ferovine
