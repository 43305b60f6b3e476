// The French voice of the draw page: the words read for each number, the
// order of numbers and winners behind the draw sound, and a machine that
// cannot speak French.
#include "lotofixture.h"

#include "ui/draw/drawoptions.h"
#include "ui/settings/settingspagestate.h"
#include "ui/app/thememanager.h"
#include "testsupport/testenv.h"

#include <QElapsedTimer>
#include <QTextToSpeech>
#include <atomic>
#include <chrono>
#include <thread>

using namespace ferovine;
using namespace lototest;

class TestLotoVoice : public QObject {
    Q_OBJECT

    // The page on the evening with a voice; the draw sound loads or not.
    static std::unique_ptr<LotoPageState> openWithVoice(DrawEvening &evening, FakeVoice &voice,
                                                        FakeSound **sound = nullptr,
                                                        bool soundLoads = true)
    {
        auto page = evening.open(sound, soundLoads);
        page->setVoice(&voice);
        return page;
    }

private slots:
    void numberWords_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("words");
        const QList<std::pair<int, const char *>> cases = {
            {1, "un"}, {7, "sept"}, {10, "dix"}, {11, "onze"}, {16, "seize"}, {17, "dix-sept"},
            {19, "dix-neuf"}, {20, "vingt"}, {21, "vingt et un"}, {22, "vingt-deux"},
            {31, "trente et un"}, {45, "quarante-cinq"}, {59, "cinquante-neuf"}, {60, "soixante"},
            {61, "soixante et un"}, {69, "soixante-neuf"}, {70, "soixante-dix"},
            {71, "soixante et onze"}, {72, "soixante-douze"}, {77, "soixante-dix-sept"},
            {80, "quatre-vingts"}, {81, "quatre-vingt-un"}, {89, "quatre-vingt-neuf"},
            {90, "quatre-vingt-dix"},
            // Outside the board: digits.
            {0, "0"}, {91, "91"}, {-3, "-3"}};
        for (const auto &[number, words] : cases)
            QTest::addRow("%d", number) << number << QString::fromUtf8(words);
    }

    void numberWords()
    {
        QFETCH(int, number);
        QFETCH(QString, words);
        QCOMPARE(frenchNumberWords(number), words);
    }

    // Each new number is read once the draw sound has played; a winner found
    // by the same draw is read after the number.
    void numbersThenWinnersAfterTheSound()
    {
        DrawEvening evening;
        evening.addCard(12, CardState::Sold);
        evening.addGame({1, GameType::Quine});
        FakeVoice voice;
        FakeSound *sound = nullptr;
        auto page = openWithVoice(evening, voice, &sound);
        QVERIFY(page->audioReady());
        QVERIFY(page->options()->voiceAvailable());
        QVERIFY(!page->options()->voiceAnnouncements()); // off when absent from the preferences

        DrawEvening::draw(*page, {1});
        QTest::qWait(VoiceAnnouncer::SoundLeadMs + 100);
        QVERIFY(voice.said.isEmpty());

        page->options()->setVoiceAnnouncements(true);
        QCOMPARE(evening.prefs().getBool(PrefKey::voiceAnnouncements), true);
        DrawEvening::draw(*page, {12, 23, 34});
        QVERIFY(voice.said.isEmpty()); // the sound plays first
        QTRY_COMPARE(voice.said, (QStringList{"douze", "vingt-trois", "trente-quatre"}));

        // A number already drawn is not read again; the last of the row wins.
        DrawEvening::draw(*page, {12, 45});
        QTRY_COMPARE(voice.said.size(), 5);
        QCOMPARE(voice.said.mid(3), (QStringList{"quarante-cinq", "Carton gagnant : numéro 12"}));
        QCOMPARE(sound->plays, 6);

        // Without the sound, at once.
        voice.said.clear();
        page->options()->setSoundEffects(false);
        DrawEvening::draw(*page, {80});
        QCOMPARE(voice.said, QStringList{"quatre-vingts"});
    }

    // No engine or no French voice: the option cannot be turned on, draws
    // go on, nothing is read. An engine lost during the evening turns the
    // option off without forgetting the user's choice.
    void unavailableVoice()
    {
        DrawEvening evening;
        evening.addCard(1, CardState::Sold);
        evening.addGame({1, GameType::Quine});
        FakeVoice voice;
        const QString reason = QStringLiteral("Aucune voix française n'est installée sur cet ordinateur");
        voice.setUnavailable(reason);
        auto page = openWithVoice(evening, voice, nullptr, false);
        QSignalSpy options(page.get(), &LotoPageState::optionsChanged);

        page->options()->setVoiceAnnouncements(true);
        QVERIFY(!page->options()->voiceAnnouncements());
        QVERIFY(!page->options()->voiceAvailable());
        QCOMPARE(page->options()->voiceUnavailableReason(), reason);
        QVERIFY(!evening.prefs().contains(PrefKey::voiceAnnouncements));
        QCOMPARE(options.size(), 1); // the switch is told to go back
        DrawEvening::draw(*page, Row1);
        QCOMPARE(page->drawnCount(), 5);
        QCOMPARE(page->winnersFound().size(), 1);
        QTest::qWait(50);
        QVERIFY(voice.said.isEmpty());

        voice.setUnavailable(QString());
        page->options()->setVoiceAnnouncements(true);
        QVERIFY(page->options()->voiceAnnouncements());
        voice.setUnavailable(reason);
        QVERIFY(!page->options()->voiceAnnouncements());
        DrawEvening::draw(*page, {50});
        QVERIFY(voice.said.isEmpty());
        QCOMPARE(evening.prefs().getBool(PrefKey::voiceAnnouncements), true);

        // A page without any voice (tools) says why too.
        auto silent = evening.open();
        QVERIFY(!silent->options()->voiceAvailable());
        QVERIFY(!silent->options()->voiceUnavailableReason().isEmpty());
    }

    // Leaving the page forgets what was still waiting behind the sound.
    void leavingStopsTheVoice()
    {
        DrawEvening evening;
        evening.prefs().setBool(PrefKey::voiceAnnouncements, true);
        FakeVoice voice;
        auto page = openWithVoice(evening, voice);
        QVERIFY(page->options()->voiceAnnouncements());
        DrawEvening::draw(*page, {5});
        page->closeBoxes();
        QTest::qWait(VoiceAnnouncer::SoundLeadMs + 100);
        QVERIFY(voice.said.isEmpty());
    }

    // The settings switch follows the same rule and the same key.
    void settingsSwitch()
    {
        DrawEvening evening;
        Preferences &prefs = evening.prefs();
        ThemeManager theme(evening.settings());
        SettingsPageState settings(evening.evening(), theme);
        FakeVoice voice;
        voice.setUnavailable(QStringLiteral("Aucun moteur de synthèse vocale n'est installé sur cet ordinateur"));
        settings.setVoice(&voice);

        settings.options()->setVoiceAnnouncements(true);
        QVERIFY(!settings.options()->voiceAnnouncements());
        QVERIFY(!prefs.contains(PrefKey::voiceAnnouncements));
        QCOMPARE(settings.options()->voiceUnavailableReason(), voice.unavailableReason());

        voice.setUnavailable(QString());
        settings.options()->setVoiceAnnouncements(true);
        QVERIFY(settings.options()->voiceAnnouncements());
        QCOMPARE(prefs.getBool(PrefKey::voiceAnnouncements), true);
        settings.options()->setVoiceAnnouncements(false);
        QCOMPARE(prefs.getBool(PrefKey::voiceAnnouncements), false);
    }

    // A speech service that takes the connection and never answers holds
    // neither the page nor the program: past the deadline the voice says its
    // service does not answer, and a try that fails says so at once.
    void speechServiceThatNeverAnswers()
    {
        if (QTextToSpeech::availableEngines().isEmpty())
            QSKIP("no speech engine on this machine");
        auto released = std::make_shared<std::atomic<bool>>(false);
        QElapsedTimer clock;
        clock.start();
        SystemVoice hung([released] {
            while (!released->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        }, 200);
        QVERIFY(clock.elapsed() < 100); // the constructor did not wait
        QCOMPARE(hung.unavailableReason(), SystemVoice::StartingReason);
        // The switch shows the start as a wait, not as a fault.
        DrawOptions options;
        options.setVoice(&hung);
        QVERIFY(!options.voiceAvailable());
        QVERIFY(options.voiceStarting());
        QSignalSpy changed(&hung, &Voice::availabilityChanged);
        QVERIFY(changed.wait(2000));
        QCOMPARE(hung.unavailableReason(), SystemVoice::NotAnsweringReason);
        QVERIFY(!hung.available());
        QVERIFY(!options.voiceStarting()); // now a fault: shown as an error
        hung.say(QStringLiteral("dix-sept")); // dropped, without waiting
        released->store(true);

        SystemVoice failed([] { return false; }, 5000);
        QSignalSpy failing(&failed, &Voice::availabilityChanged);
        QVERIFY(failing.wait(2000));
        QCOMPARE(failed.unavailableReason(), SystemVoice::NotAnsweringReason);
    }
};

FEROVINE_TEST_MAIN(TestLotoVoice)
#include "tst_voice.moc"
