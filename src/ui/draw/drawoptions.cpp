/*
 * Keeps the draw's switches in memory and passes each turn of a switch on to the settings. read()
 * fills the fields and keeps the settings object, and the setters then go through set(), which
 * updates both. One signal, changed(), covers every property, so the voice's own availability
 * changes are relayed through it too.
 */
#include "ui/draw/drawoptions.h"

#include "evening/settings.h"
#include "ui/draw/voice.h"

namespace ferovine {

DrawOptions::DrawOptions(QObject *parent)
    : QObject(parent)
{
}

void DrawOptions::read(Settings &settings)
{
    // Kept as a bare pointer, not owned: `settings` must outlive later calls to the setters.
    m_settings = &settings;
    m_soundEffects = settings.soundEffects();
    m_notifyWinners = settings.notifyWinners();
    m_showWinnerNames = settings.showWinnerNames();
    m_randomButton = settings.randomButton();
    m_checkButton = settings.checkButton();
    m_voiceAnnouncements = settings.voiceAnnouncements();
    emit changed();
}

void DrawOptions::setVoice(Voice *voice)
{
    // Without this, a replaced voice would still emit changed() here, and setting the same voice
    // twice would connect it twice.
    if (m_voice)
        disconnect(m_voice, nullptr, this, nullptr);
    m_voice = voice;
    if (voice)
        connect(voice, &Voice::availabilityChanged, this, &DrawOptions::changed);
    emit changed();
}

Voice *DrawOptions::voice() const
{
    return m_voice;
}

bool DrawOptions::voiceAvailable() const
{
    return voiceUnavailableReason().isEmpty();
}

QString DrawOptions::voiceUnavailableReason() const
{
    // Qualified because the member of the same name hides the free function.
    return ferovine::voiceUnavailableReason(m_voice);
}

bool DrawOptions::voiceStarting() const
{
    return m_voice && m_voice->starting();
}

void DrawOptions::set(bool &field, bool on, const QString &key, void (Settings::*write)(bool))
{
    // An equal value is skipped only once its key is stored: with false shown and no key,
    // set(false) still writes false.
    if (field == on && m_settings && m_settings->has(key))
        return;
    field = on;
    if (m_settings)
        (m_settings->*write)(on);
    emit changed();
}

void DrawOptions::setSoundEffects(bool on)
{
    set(m_soundEffects, on, PrefKey::soundEffects, &Settings::setSoundEffects);
}

void DrawOptions::setNotifyWinners(bool on)
{
    set(m_notifyWinners, on, PrefKey::notifyWinners, &Settings::setNotifyWinners);
}

void DrawOptions::setShowWinnerNames(bool on)
{
    set(m_showWinnerNames, on, PrefKey::showWinnerNames, &Settings::setShowWinnerNames);
}

void DrawOptions::setRandomButton(bool on)
{
    set(m_randomButton, on, PrefKey::randomButton, &Settings::setRandomButton);
}

void DrawOptions::setCheckButton(bool on)
{
    set(m_checkButton, on, PrefKey::checkButton, &Settings::setCheckButton);
}

void DrawOptions::setVoiceAnnouncements(bool on)
{
    if (on && !voiceAvailable()) {
        emit changed(); // the switch goes back to off
        return;
    }
    set(m_voiceAnnouncements, on, PrefKey::voiceAnnouncements, &Settings::setVoiceAnnouncements);
}

} // namespace ferovine
