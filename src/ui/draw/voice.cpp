/*
 * Spells drawn numbers in French and reads texts aloud through Qt TextToSpeech, with two queues
 * between a caller and the engine. VoiceAnnouncer holds texts back while the draw sound's delay
 * runs, then passes them in order to its Voice. SystemVoice keeps its own queue and gives the
 * engine one text at a time, the next when the engine reports Ready. Its reason string is its
 * whole availability state: say() drops texts unless that string is empty, which happens only
 * after tried() has made the engine and evaluate() has found a French locale.
 */
#include "ui/draw/voice.h"

#include "draw/drawlog.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QTimer>
#include <array>
#include <mutex>
#include <thread>

namespace ferovine {

QString frenchNumberWords(int n)
{
    // Indexed by the number itself, so the order of the words matters.
    static const std::array<const char *, 17> units = {
        "zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit",
        "neuf", "dix", "onze", "douze", "treize", "quatorze", "quinze", "seize"};
    static const std::array<const char *, 7> tens = {
        "", "dix", "vingt", "trente", "quarante", "cinquante", "soixante"};
    if (n < 1 || n > 90)
        return QString::number(n);
    if (n <= 16)
        return QString::fromUtf8(units[std::size_t(n)]);
    if (n < 20)
        return QStringLiteral("dix-") + QString::fromUtf8(units[std::size_t(n - 10)]);
    if (n == 80)
        return QStringLiteral("quatre-vingts");

    // 70..79 count on from sixty, 80..99 from four twenties.
    QString base;
    int rest = 0;
    // For 71, base is "soixante" and rest 11, giving "soixante et onze"; for 90, rest 10 gives
    // "quatre-vingt-dix".
    if (n >= 80) {
        base = QStringLiteral("quatre-vingt");
        rest = n - 80;
    } else if (n >= 60) {
        base = QString::fromUtf8(tens[6]);
        rest = n - 60;
    } else {
        base = QString::fromUtf8(tens[std::size_t(n / 10)]);
        rest = n % 10;
    }
    if (rest == 0)
        return base;
    // "et" joins one (and eleven after sixty) except after four twenties.
    if ((rest == 1 || rest == 11) && n < 80)
        return base + QStringLiteral(" et ") + frenchNumberWords(rest);
    // rest is at most 19 here (79 - 60), so the nested call returns from one of the early branches
    // and recursion goes one level deep.
    return base + u'-' + frenchNumberWords(rest);
}

QString winnerAnnouncement(qint64 cardNumber)
{
    return QStringLiteral("Carton gagnant : numéro %1").arg(cardNumber);
}

QString voiceUnavailableReason(const Voice *voice)
{
    if (!voice)
        return QStringLiteral("La synthèse vocale n'est pas disponible");
    return voice->unavailableReason();
}

// ---- the system engine -------------------------------------------------------

const QString SystemVoice::StartingReason = QStringLiteral("La synthèse vocale démarre");
const QString SystemVoice::NotAnsweringReason =
    QStringLiteral("La synthèse vocale ne répond pas : son service est absent ou arrêté");

// What the try's thread and the voice share: the voice, until it is gone.
struct SystemVoice::Start {
    std::mutex mutex;
    SystemVoice *voice = nullptr;
};

SystemVoice::SystemVoice(QObject *parent)
    : SystemVoice(
          [] {
              QTextToSpeech engine;
              return engine.state() != QTextToSpeech::Error;
          },
          StartDeadlineMs, parent)
{
}

SystemVoice::SystemVoice(EngineTry engineTry, int deadlineMs, QObject *parent)
    : Voice(parent),
      m_reason(StartingReason)
{
    if (QTextToSpeech::availableEngines().isEmpty()) {
        m_reason = QStringLiteral("Aucun moteur de synthèse vocale n'est installé sur cet ordinateur");
        // m_start and m_speech stay null on this path, which is why the destructor tests m_start.
        return;
    }
    m_start = std::make_shared<Start>();
    // Set before the thread starts; from then on the pointer is touched only under the mutex.
    m_start->voice = this;
    // Detached: a try that never comes back must not hold the program when it ends.
    std::thread([start = m_start, engineTry = std::move(engineTry)] {
        const bool opened = engineTry();
        // Under the lock the voice cannot go; a call still queued when it
        // goes is dropped with it.
        const std::lock_guard lock(start->mutex);
        if (SystemVoice *voice = start->voice)
            QMetaObject::invokeMethod(voice, [voice, opened] { voice->tried(opened); }, Qt::QueuedConnection);
    }).detach();
    // Only changes the reason: a try that succeeds after the deadline still reaches tried(), which
    // can make the voice available.
    QTimer::singleShot(deadlineMs, this, [this] {
        if (!m_speech && starting()) {
            qCDebug(lcDraw) << "Speech engine did not open in time";
            setReason(NotAnsweringReason);
        }
    });
}

SystemVoice::~SystemVoice()
{
    if (m_start) {
        // Waits for a try that is just queuing its result; one that ends later finds null and does
        // nothing, while its own shared_ptr keeps the mutex alive.
        const std::lock_guard lock(m_start->mutex);
        m_start->voice = nullptr;
    }
}

void SystemVoice::tried(bool opened)
{
    if (!opened) {
        setReason(NotAnsweringReason);
        return;
    }
    // The service answers: the engine of this thread opens at once now.
    m_speech = new QTextToSpeech(this);
    connect(m_speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Ready)
            sayNext();
        if (state == QTextToSpeech::Error)
            evaluate();
    });
    evaluate();
}

void SystemVoice::setReason(const QString &reason)
{
    if (reason == m_reason)
        return;
    if (!reason.isEmpty())
        qCDebug(lcDraw).noquote() << "Speech unavailable:" << reason;
    // Stored before the signal, so slots that call available() see the new state.
    m_reason = reason;
    m_queue.clear();
    emit availabilityChanged();
}

void SystemVoice::evaluate()
{
    QString reason;
    if (m_speech->state() == QTextToSpeech::Error) {
        // The engine's own words (in English) go to the log only.
        qCDebug(lcDraw).noquote() << "Speech engine error:" << m_speech->errorString();
        reason = NotAnsweringReason;
    } else {
        const QList<QLocale> locales = m_speech->availableLocales();
        // Points into locales, which must therefore outlive it. With fr_CA then fr_FR the second
        // replaces the first; in the reverse order fr_FR stays.
        const QLocale *french = nullptr;
        for (const QLocale &locale : locales) {
            if (locale.language() != QLocale::French)
                continue;
            // France first, then any other French.
            if (!french || locale.territory() == QLocale::France)
                french = &locale;
        }
        if (!french)
            reason = QStringLiteral("Aucune voix française n'est installée sur cet ordinateur");
        else if (m_speech->locale() != *french)
            m_speech->setLocale(*french);
    }
    setReason(reason);
}

void SystemVoice::say(const QString &text)
{
    if (!available())
        return;
    m_queue.append(text);
    // In any other state the text stays queued until the stateChanged handler sees Ready.
    if (m_speech->state() == QTextToSpeech::Ready)
        sayNext();
}

void SystemVoice::sayNext()
{
    if (m_queue.isEmpty() || !available())
        return;
    m_speech->say(m_queue.takeFirst());
}

// ---- the page's announcer ----------------------------------------------------

VoiceAnnouncer::VoiceAnnouncer(Voice *voice, QObject *parent)
    : QObject(parent),
      m_voice(voice),
      m_lead(new QTimer(this))
{
    m_lead->setSingleShot(true);
    m_lead->setInterval(SoundLeadMs);
    connect(m_lead, &QTimer::timeout, this, &VoiceAnnouncer::flush);
}

void VoiceAnnouncer::setVoice(Voice *voice)
{
    // Texts waiting for the previous voice are dropped, not read by the new one.
    clear();
    m_voice = voice;
}

void VoiceAnnouncer::announce(const QString &text, bool afterSound)
{
    if (!m_voice)
        return;
    m_pending.append(text);
    if (afterSound)
        m_lead->start();
    if (!m_lead->isActive())
        flush();
}

void VoiceAnnouncer::clear()
{
    m_lead->stop();
    m_pending.clear();
}

void VoiceAnnouncer::flush()
{
    // Emptied before speaking, so a text announced during the loop is neither lost nor repeated.
    const QStringList texts = std::exchange(m_pending, {});
    if (!m_voice)
        return;
    for (const QString &text : texts)
        m_voice->say(text);
}

} // namespace ferovine
