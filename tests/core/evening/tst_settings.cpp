// The preference table: the first-launch values, what each reader takes
// when a key is absent, the colour texts and the banners' rules.
#include "evening/settings.h"
#include "shell/preferences.h"
#include "testsupport/testenv.h"

#include <QTemporaryDir>
#include <memory>

using namespace ferovine;

namespace {

// A fixed local time passed as "now" in the banner rows, so that "today" is always 1 March 2024.
const QDateTime Noon(QDate(2024, 3, 1), QTime(12, 0));

} // namespace

// Each test works on a new, empty preference file. Tests write through Preferences when they need
// a raw value that a setter might not accept, and read through Settings to see how it is
// interpreted; the reverse direction checks the stored text.
class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before m_settings, which is built on a reference to it.
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<Settings> m_settings;

private slots:
    // Built from the outside in: the folder, the preferences file in it, then the settings that
    // use those preferences.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_unique<Preferences>(m_dir->filePath(QStringLiteral("prefs.json")));
        m_settings = std::make_unique<Settings>(*m_prefs);
    }
    void cleanup()
    {
        // Released in the reverse order of init(), so that Settings never refers to destroyed
        // Preferences and the folder goes last.
        m_settings.reset();
        m_prefs.reset();
        m_dir.reset();
    }

    void firstLaunchWritesItsValuesOnce()
    {
        // No marker is stored yet, and applyFirstLaunch() takes that as a first launch, although
        // firstLaunch() reads an absent marker as false.
        QVERIFY(m_settings->applyFirstLaunch());
        QStringList keys = m_prefs->keys();
        // Sorted here because the test checks which keys exist, not the order keys() gives them
        // in.
        keys.sort();
        QCOMPARE(keys, QStringList({"checkButton", "colorTheme", "darkTheme", "firstLaunch", "notifyWinners",
                                    "picturePath", "randomButton", "soundEffects"}));
        // The marker is stored as false along with the values; this is what makes the second call
        // at the end return false and write nothing.
        QCOMPARE(m_prefs->getBool(PrefKey::firstLaunch), false);
        QCOMPARE(m_prefs->getBool(PrefKey::soundEffects), true);
        QCOMPARE(m_prefs->getBool(PrefKey::notifyWinners), false);
        QCOMPARE(m_prefs->getBool(PrefKey::randomButton), false);
        QCOMPARE(m_prefs->getBool(PrefKey::checkButton), true);
        QCOMPARE(m_prefs->getBool(PrefKey::darkTheme), false);
        // Colours are stored as eight hexadecimal digits with alpha first and no "#": ff is
        // opaque, 2196f3 the red, green and blue.
        QCOMPARE(m_prefs->getString(PrefKey::colorTheme), QStringLiteral("ff2196f3"));
        QCOMPARE(m_prefs->getString(PrefKey::picturePath), QString());
        QVERIFY(!m_settings->firstLaunch());
        QVERIFY(!m_settings->applyFirstLaunch());
    }

    void storedTrueMarkerWritesTheValuesAgain()
    {
        // The stored values differ from the first-launch ones, for example soundEffects false
        // against true, so each one that is checked later must have been rewritten.
        m_prefs->setBool(PrefKey::firstLaunch, true);
        m_prefs->setBool(PrefKey::soundEffects, false);
        m_prefs->setBool(PrefKey::checkButton, false);
        m_prefs->setBool(PrefKey::darkTheme, true);
        m_prefs->setString(PrefKey::colorTheme, QStringLiteral("ffe91e63"));
        m_prefs->setString(PrefKey::picturePath, QStringLiteral("/tmp/logo.png"));
        m_prefs->setString(PrefKey::companyName, QStringLiteral("Comité des fêtes"));
        QVERIFY(m_settings->firstLaunch());

        QVERIFY(m_settings->applyFirstLaunch());
        QVERIFY(m_settings->soundEffects());
        QVERIFY(m_settings->checkButton());
        QVERIFY(!m_settings->darkTheme());
        QCOMPARE(m_settings->themeColor(), QColor(0xff2196f3));
        QCOMPARE(m_settings->picturePath(), QString());
        // Keys outside the first-launch set are left alone.
        QCOMPARE(m_settings->companyName(), QStringLiteral("Comité des fêtes"));
    }

    // Each reader's value for an absent key; reading writes nothing.
    void absentKeys()
    {
        // The const reference limits this test to the readers; the empty key list at the end shows
        // that none of them stores its default.
        const Settings &s = *m_settings;
        QVERIFY(!s.firstLaunch()); // the dashboard's reading; the root's check takes absent as true
        QVERIFY(s.soundEffects());
        QVERIFY(!s.notifyWinners());
        QVERIFY(!s.showWinnerNames());
        QVERIFY(!s.randomButton());
        QVERIFY(!s.checkButton()); // the first launch writes true
        QVERIFY(!s.voiceAnnouncements());
        QVERIFY(!s.darkTheme());
        QCOMPARE(s.themeColor(), QColor(0xff2196f3));
        // themeColor() falls back to a colour, while chosenThemeColor() keeps the difference
        // between no choice and a choice of that same colour.
        QCOMPARE(s.chosenThemeColor(), std::nullopt);
        QCOMPARE(s.drawnColor(), QColor(0xff4caf50));
        QVERIFY(!s.underlinedNumbers());
        QCOMPARE(s.picturePath(), QString());
        QCOMPARE(s.companyName(), QString());
        QVERIFY(s.partnerLogos().isEmpty());
        QCOMPARE(s.defaultCardPrice(), 1.0); // the settings page shows 1
        QCOMPARE(s.salePriceText(), QStringLiteral("1,0")); // and the sale dialog offers it
        QCOMPARE(s.language(), QStringLiteral("fr"));
        QVERIFY(s.showFinancialData());
        QVERIFY(s.showDonationBanner());
        // No closed version is recorded, so the update banner is due.
        QVERIFY(s.updateBannerDue(QStringLiteral("2.2.5")));
        QVERIFY(!s.phoneBroadcast());
        QCOMPARE(s.phoneBroadcastPort(), Settings::DefaultPhonePort);
        QVERIFY(m_prefs->keys().isEmpty());
    }

    void coloursAsText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("opaque green") << "ff4caf50" << QColor(0xff4caf50);
        // QColor's constructor from a QRgb ignores the alpha byte, so QColor::fromRgba() is needed
        // for the 7f to survive. The opaque rows can use the constructor.
        QTest::newRow("translucent pink") << "7fe91e63" << QColor::fromRgba(0x7fe91e63);
        QTest::newRow("empty: fallback") << "" << QColor(0xff4caf50);
        QTest::newRow("unreadable: fallback") << "vert" << QColor(0xff4caf50);
    }
    void coloursAsText()
    {
        QFETCH(QString, stored);
        QFETCH(QColor, drawn);
        // Stored as raw text, since a setter that takes a QColor could not produce "vert".
        m_prefs->setString(PrefKey::colorDrawedNumbers, stored);
        QCOMPARE(m_settings->drawnColor(), drawn);
        // The way back, the same for each row: a translucent colour must be written with its alpha
        // and read back unchanged.
        m_settings->setThemeColor(QColor::fromRgba(0x7f2196f3));
        QCOMPARE(m_prefs->getString(PrefKey::colorTheme), QStringLiteral("7f2196f3"));
        QCOMPARE(m_settings->themeColor(), QColor::fromRgba(0x7f2196f3));
    }

    void salePriceOffered_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<double>("shown");
        // The offered text uses a decimal comma and keeps one decimal even for whole prices, so
        // 2.0 becomes "2,0".
        QTest::newRow("2") << 2.0 << "2,0" << 2.0;
        QTest::newRow("1.5") << 1.5 << "1,5" << 1.5;
        // Zero is a real price and is kept; it must not be mistaken for a missing one.
        QTest::newRow("0: free cards") << 0.0 << "0,0" << 0.0;
        QTest::newRow("negative: the default") << -1.0 << "1,0" << 1.0;
        QTest::newRow("not finite: the default") << qInf() << "1,0" << 1.0;
    }
    // The settings page and the sale dialog show one price.
    void salePriceOffered()
    {
        QFETCH(double, stored);
        QFETCH(QString, offered);
        QFETCH(double, shown);
        // The test fixes what the two readers return after the setter; it does not settle whether
        // a bad price is replaced on writing or on reading.
        m_settings->setDefaultCardPrice(stored);
        QCOMPARE(m_settings->salePriceText(), offered);
        QCOMPARE(m_settings->defaultCardPrice(), shown);
    }

    void phonePortKeptInItsRange_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("port");
        QTest::newRow("in range") << 9000.0 << 9000;
        // 1024 itself is accepted. Ports out of range fall back to 8090 and are not moved to the
        // nearest limit: 80 gives 8090, not 1024.
        QTest::newRow("lowest") << 1024.0 << 1024;
        QTest::newRow("privileged") << 80.0 << 8090;
        QTest::newRow("too high") << 70000.0 << 8090;
    }
    void phonePortKeptInItsRange()
    {
        QFETCH(double, stored);
        QFETCH(int, port);
        // Written past the Settings object, so the range has to be applied when the port is read.
        m_prefs->setDouble(PrefKey::phoneBroadcastPort, stored);
        QCOMPARE(m_settings->phoneBroadcastPort(), port);
    }

    // A closed donation banner stays hidden for the rest of its calendar day.
    void donationBannerDay_data()
    {
        // A QVariant can be invalid, which lets a row say that the key is absent; a plain string
        // or bool could not.
        QTest::addColumn<QVariant>("closedAt");   // text, or invalid for absent
        QTest::addColumn<QVariant>("showBanner"); // bool, or invalid for absent
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("keysKept");

        // These two times are two minutes apart but on different calendar days. A rule based on
        // elapsed hours would keep the banner hidden; the calendar rule shows it again.
        const QDateTime lateEvening(QDate(2024, 3, 1), QTime(23, 59));
        const QDateTime justAfterMidnight(QDate(2024, 3, 2), QTime(0, 1));
        QTest::newRow("never closed") << QVariant() << QVariant() << Noon << true << true;
        QTest::newRow("closed earlier today")
            << QVariant("2024-03-01T08:30:00.250") << QVariant(false) << Noon << false << true;
        // Six decimals in the seconds must still be read as a time of the same day, not as an
        // unreadable date.
        QTest::newRow("closed today, microseconds")
            << QVariant("2024-03-01T08:30:00.250123") << QVariant(false) << Noon << false << true;
        QTest::newRow("closed at 23:59, started at 00:01")
            << QVariant(lateEvening.toString(Qt::ISODateWithMs)) << QVariant(false) << justAfterMidnight << true
            << false;
        // Both dates are the first of a month, so comparing the day number alone would wrongly
        // keep the banner hidden.
        QTest::newRow("same day of another month")
            << QVariant("2024-02-01T12:00:00.000") << QVariant(false) << Noon << true << false;
        // An unreadable date counts as expired: both keys are removed and the banner returns, so a
        // damaged value cannot hide it for good.
        QTest::newRow("unreadable date") << QVariant("pas une date") << QVariant(false) << Noon << true << false;
        // A hidden flag with no date has nothing to expire, so it stays hidden and its key is
        // kept.
        QTest::newRow("hidden without a date") << QVariant() << QVariant(false) << Noon << false << true;
    }
    void donationBannerDay()
    {
        QFETCH(QVariant, closedAt);
        QFETCH(QVariant, showBanner);
        QFETCH(QDateTime, now);
        QFETCH(bool, shown);
        QFETCH(bool, keysKept);
        if (closedAt.isValid())
            m_prefs->setString(PrefKey::lastDonationBannerClosed, closedAt.toString());
        if (showBanner.isValid())
            m_prefs->setBool(PrefKey::showDonationBanner, showBanner.toBool());

        // This must run before the next reading: showDonationBanner() takes no date and returns
        // what the stored flag says.
        m_settings->expireDonationBannerClosing(now);
        QCOMPARE(m_settings->showDonationBanner(), shown);
        // A key can be kept only if the row stored it. For "never closed", keysKept is true but
        // nothing was stored, so both sides are false.
        QCOMPARE(m_prefs->contains(PrefKey::lastDonationBannerClosed), closedAt.isValid() && keysKept);
        QCOMPARE(m_prefs->contains(PrefKey::showDonationBanner), showBanner.isValid() && keysKept);
    }

    void closingTheBanners()
    {
        // The 125 milliseconds are there to check that the stored text, ending in 30.125, keeps
        // them.
        const QDateTime closing(QDate(2024, 3, 1), QTime(21, 15, 30, 125));
        m_settings->closeDonationBanner(closing);
        m_settings->closeUpdateBanner(QStringLiteral("2.2.5"));
        QCOMPARE(m_prefs->getBool(PrefKey::showDonationBanner), std::optional<bool>(false));
        QCOMPARE(m_prefs->getString(PrefKey::lastDonationBannerClosed),
                 std::optional<QString>("2024-03-01T21:15:30.125"));
        // Closing the update banner is remembered by version: 2.2.5 stays silent, while 2.3.0 is
        // announced.
        QVERIFY(!m_settings->updateBannerDue(QStringLiteral("2.2.5")));
        QVERIFY(m_settings->updateBannerDue(QStringLiteral("2.3.0")));
        // One hour later is 22:15:30 on the same day, so the closing has not expired.
        m_settings->expireDonationBannerClosing(closing.addSecs(3600));
        QVERIFY(!m_settings->showDonationBanner());
    }

    void clearRemovesEveryKey()
    {
        m_settings->applyFirstLaunch();
        // The theme mode and the company name are outside the first-launch set, so clear() has to
        // remove more than the keys applyFirstLaunch() writes.
        m_settings->setThemeMode(QStringLiteral("dark"));
        m_settings->setCompanyName(QStringLiteral("Comité"));
        m_settings->clear();
        QVERIFY(m_prefs->keys().isEmpty());
        QCOMPARE(m_settings->themeMode(), QString());
        // Back to the reading for an absent key, false, and not to the first-launch value, true.
        QVERIFY(!m_settings->checkButton());
    }
};

FEROVINE_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
