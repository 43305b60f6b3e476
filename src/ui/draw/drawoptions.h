#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ferovine {

class Settings;
class Voice;

// The options of the draw, shared by the draw page's options dialog and the
// settings page: each switch shows the evening's setting read when the page
// opened and writes it at once when turned. The voice switch stays off while
// the voice cannot speak French.
class DrawOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the draw page and the settings page")

    Q_PROPERTY(bool soundEffects READ soundEffects WRITE setSoundEffects NOTIFY changed)
    Q_PROPERTY(bool notifyWinners READ notifyWinners WRITE setNotifyWinners NOTIFY changed)
    // The hall's screen shows the buyer's name beside a winning card's number.
    Q_PROPERTY(bool showWinnerNames READ showWinnerNames WRITE setShowWinnerNames NOTIFY changed)
    Q_PROPERTY(bool randomButton READ randomButton WRITE setRandomButton NOTIFY changed)
    Q_PROPERTY(bool checkButton READ checkButton WRITE setCheckButton NOTIFY changed)
    Q_PROPERTY(bool voiceAnnouncements READ voiceAnnouncements WRITE setVoiceAnnouncements NOTIFY changed)
    Q_PROPERTY(bool voiceAvailable READ voiceAvailable NOTIFY changed)
    Q_PROPERTY(QString voiceUnavailableReason READ voiceUnavailableReason NOTIFY changed)
    // The reason is only that the speech engine is still starting (shown as a
    // wait, not as an error).
    Q_PROPERTY(bool voiceStarting READ voiceStarting NOTIFY changed)

public:
    explicit DrawOptions(QObject *parent = nullptr);

    // Reads every option from `settings`, which the switches then write.
    void read(Settings &settings);
    // The voice whose availability the switch shows (none: unavailable).
    void setVoice(Voice *voice);
    Voice *voice() const;

    bool soundEffects() const { return m_soundEffects; }
    bool notifyWinners() const { return m_notifyWinners; }
    bool showWinnerNames() const { return m_showWinnerNames; }
    bool randomButton() const { return m_randomButton; }
    bool checkButton() const { return m_checkButton; }
    // On when asked for and the voice can speak French.
    bool voiceAnnouncements() const { return m_voiceAnnouncements && voiceAvailable(); }
    bool voiceAvailable() const;
    QString voiceUnavailableReason() const;
    bool voiceStarting() const;

    void setSoundEffects(bool on);
    void setNotifyWinners(bool on);
    void setShowWinnerNames(bool on);
    void setRandomButton(bool on);
    void setCheckButton(bool on);
    // Refused (stays off) while the voice is unavailable.
    void setVoiceAnnouncements(bool on);

signals:
    void changed();

private:
    // Writes `on` unless it is already stored; tells the view when it changed.
    void set(bool &field, bool on, const QString &key, void (Settings::*write)(bool));

    Settings *m_settings = nullptr;
    QPointer<Voice> m_voice;
    bool m_soundEffects = true;
    bool m_notifyWinners = false;
    bool m_showWinnerNames = false;
    bool m_randomButton = false;
    bool m_checkButton = false;
    bool m_voiceAnnouncements = false;
};

} // namespace ferovine
