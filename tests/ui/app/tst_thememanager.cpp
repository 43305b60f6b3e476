/*
 * Checks which theme a start chooses from the preferences, what a change writes back, and the
 * colour arithmetic behind the themes. The first tests build preferences, settings and manager in
 * that order, each on top of the one before, and a new start is imitated by ending a scope and
 * building them again on the same file. The later tests call the colour functions directly, with
 * expected shades or with contrast ratios, and need no file.
 */
#include "ui/app/materialcolor.h"
#include "ui/app/palette.h"
#include "evening/settings.h"
#include "shell/preferences.h"
#include "testsupport/testenv.h"
#include "ui/app/thememanager.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ferovine;

// The theme-mode manager and the colour families it builds themes from.
class TestThemeManager : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString prefsPath() const { return m_dir.filePath(QStringLiteral("prefs.json")); }

private slots:
    // Without this, a mode or colour stored by one test or row would be read by the next.
    void cleanup() { QFile::remove(prefsPath()); }

    // The last column is the preference after the start. A missing mode and an unknown one such as
    // "sepia" both fall back to light, and that choice is written to the file.
    void startsFromTheRememberedMode_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<ThemeManager::Mode>("mode");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("none") << QVariant() << ThemeManager::Mode::Light << false << "light";
        QTest::newRow("light") << QVariant("light") << ThemeManager::Mode::Light << false << "light";
        QTest::newRow("dark") << QVariant("dark") << ThemeManager::Mode::Dark << true << "dark";
        QTest::newRow("system") << QVariant("system") << ThemeManager::Mode::System << true << "system";
        QTest::newRow("unreadable") << QVariant("sepia") << ThemeManager::Mode::Light << false << "light";
    }

    void startsFromTheRememberedMode()
    {
        QFETCH(QVariant, stored);
        QFETCH(ThemeManager::Mode, mode);
        QFETCH(bool, dark);
        QFETCH(QString, storedAfter);
        Preferences prefs(prefsPath());
        Settings settings(prefs);
        // An invalid variant stands for no stored mode. The value must be written before the
        // manager is built, since it takes its mode on construction.
        if (stored.isValid())
            prefs.setString(PrefKey::themeMode, stored.toString());
        ThemeManager theme(settings);
        QCOMPARE(theme.mode(), mode);
        QCOMPARE(theme.isDark(), dark);
        QCOMPARE(theme.currentTheme().dark, dark);
        QCOMPARE(prefs.getString(PrefKey::themeMode), storedAfter);
    }

    void switchedModeIsRememberedAcrossStarts()
    {
        {
            Preferences prefs(prefsPath());
            Settings settings(prefs);
            ThemeManager theme(settings);
            QSignalSpy changes(&theme, &ThemeManager::themeChanged);
            theme.setDarkMode();
            QVERIFY(theme.isDark());
            QCOMPARE(changes.count(), 1);
            // Choosing the mode already in use must not signal again, or the pages would be told
            // of a change that did not happen.
            theme.setDarkMode();
            QCOMPARE(changes.count(), 1);
        }
        // New objects on the same file: dark can only come from what the first run stored.
        Preferences prefs(prefsPath());
        Settings settings(prefs);
        ThemeManager theme(settings);
        QCOMPARE(theme.mode(), ThemeManager::Mode::Dark);
        theme.setLightMode();
        QCOMPARE(prefs.getString(PrefKey::themeMode), QStringLiteral("light"));
    }

    void replacedThemesLastUntilReset()
    {
        const QColor pink(0xffe91e63);
        {
            Preferences prefs(prefsPath());
            Settings settings(prefs);
            ThemeManager theme(settings);
            theme.setDarkMode();
            const MaterialSwatch swatch = createMaterialColor(pink);
            QSignalSpy changes(&theme, &ThemeManager::themeChanged);
            // Both themes are replaced in one call, so one signal is expected, not two. The mode
            // is untouched: the dark theme stays the current one.
            theme.setThemes(ThemeManager::themeFromSwatch(swatch, false),
                            ThemeManager::themeFromSwatch(swatch, true));
            QCOMPARE(changes.count(), 1);
            QCOMPARE(theme.primary(), pink);
            QVERIFY(theme.currentTheme().dark);
            // Themes made from a swatch have this hint colour, while the built-in ones use
            // 0xff9e9e9e. The hint therefore tells which kind is in use.
            QCOMPARE(theme.hint(), QColor(0xffffc107));

            // Puts back the light mode, both built-in themes and the stored mode, all under a
            // single signal: the count goes from 1 to 2.
            theme.reset();
            QCOMPARE(theme.mode(), ThemeManager::Mode::Light);
            QCOMPARE(theme.lightTheme(), ThemeManager::initialLightTheme());
            QCOMPARE(theme.darkTheme(), ThemeManager::initialDarkTheme());
            QCOMPARE(theme.primary(), QColor(0xff2196f3));
            QCOMPARE(prefs.getString(PrefKey::themeMode), QStringLiteral("light"));
            QCOMPARE(changes.count(), 2);

            // Replaced once more just before the scope ends, so that the start below proves they
            // are not saved. Without this the reset alone would explain the blue.
            theme.setThemes(ThemeManager::themeFromSwatch(swatch, false),
                            ThemeManager::themeFromSwatch(swatch, true));
        }
        // Without a stored colour, a new start begins with the blue themes.
        Preferences prefs(prefsPath());
        Settings settings(prefs);
        ThemeManager theme(settings);
        QCOMPARE(theme.primary(), QColor(0xff2196f3));
        QCOMPARE(theme.hint(), QColor(0xff9e9e9e));
    }

    // The stored text is eight hexadecimal digits, alpha first, with no prefix. Text that cannot
    // be read as a colour leaves the blue themes and their grey hint.
    void storedColourColoursTheStart_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<QColor>("hint");
        QTest::newRow("purple") << "ff9c27b0" << QColor(0xff9c27b0) << QColor(0xffffc107);
        QTest::newRow("unreadable") << "violet" << QColor(0xff2196f3) << QColor(0xff9e9e9e);
    }

    // The colour picked in the settings is the user's choice: every page
    // shows it from the next start on, in both modes.
    void storedColourColoursTheStart()
    {
        QFETCH(QString, stored);
        QFETCH(QColor, primary);
        QFETCH(QColor, hint);
        {
            // The colour is stored by a run of its own, so the manager below gets it from the
            // file.
            Preferences prefs(prefsPath());
            Settings settings(prefs);
            prefs.setString(PrefKey::colorTheme, stored);
        }
        Preferences prefs(prefsPath());
        Settings settings(prefs);
        ThemeManager theme(settings);
        QCOMPARE(theme.primary(), primary);
        QCOMPARE(theme.hint(), hint);
        theme.setDarkMode();
        QCOMPARE(theme.primary(), primary);
        QVERIFY(theme.currentTheme().dark);
    }

    // Shades under 500 go towards white and those above towards black. For blue, the red channel
    // 33 becomes 133 at 50, which is 45% of the way to 255, and 20 at 900, which is 60% of 33.
    void materialColorShades_data()
    {
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<int>("key");
        QTest::addColumn<QRgb>("shade");
        QTest::newRow("blue 50") << QRgb(0xff2196f3) << 50 << QRgb(0xff85c5f8);
        QTest::newRow("blue 100") << QRgb(0xff2196f3) << 100 << QRgb(0xff7ac0f8);
        QTest::newRow("blue 500") << QRgb(0xff2196f3) << 500 << QRgb(0xff2196f3);
        QTest::newRow("blue 900") << QRgb(0xff2196f3) << 900 << QRgb(0xff145a92);
        QTest::newRow("black 50") << QRgb(0xff000000) << 50 << QRgb(0xff737373);
        // About a tenth of the way to white: 25 out of 255.
        QTest::newRow("black 400") << QRgb(0xff000000) << 400 << QRgb(0xff191919);
        // Black cannot get darker, so from 500 on it stays as it is; in the same way white stays
        // white up to 500.
        for (int key : {500, 600, 700, 800, 900})
            QTest::addRow("black %d", key) << QRgb(0xff000000) << key << QRgb(0xff000000);
        for (int key : {50, 100, 200, 300, 400, 500})
            QTest::addRow("white %d", key) << QRgb(0xffffffff) << key << QRgb(0xffffffff);
        QTest::newRow("white 900") << QRgb(0xffffffff) << 900 << QRgb(0xff999999);
        // A translucent colour gives opaque shades.
        QTest::newRow("translucent 500") << QRgb(0x7f2196f3) << 500 << QRgb(0xff2196f3);
        QTest::newRow("translucent 50") << QRgb(0x7f2196f3) << 50 << QRgb(0xff85c5f8);
    }

    void materialColorShades()
    {
        QFETCH(QRgb, color);
        QFETCH(int, key);
        QFETCH(QRgb, shade);
        const MaterialSwatch swatch = createMaterialColor(QColor::fromRgba(color));
        // The ten keys are 50 and the hundreds from 100 to 900.
        QCOMPARE(swatch.shades.size(), 10);
        // The primary keeps the colour exactly as given, alpha included, even where the shades are
        // made opaque.
        QCOMPARE(swatch.primary, color);
        // Compared as hexadecimal text so that a failure shows the channels instead of one large
        // decimal number.
        QCOMPARE(QString::number(swatch.shade(key), 16), QString::number(shade, 16));
    }

    // A chosen colour behind white text, or as text on a page: moved only as
    // far as needed to read at 4.5:1, its hue kept; a colour that already
    // reads is left alone.
    void readableShades_data()
    {
        // The moved column says whether the colour has to change to reach 4.5:1. Against light
        // backgrounds it must get darker, against the dark page lighter.
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("against");
        QTest::addColumn<bool>("moved");
        QTest::newRow("blue under white") << QColor(0x21, 0x96, 0xf3) << QColor(Qt::white) << true;
        QTest::newRow("yellow under white") << QColor(0xff, 0xeb, 0x3b) << QColor(Qt::white) << true;
        QTest::newRow("pale grey under white") << QColor(0xf0, 0xf0, 0xf0) << QColor(Qt::white) << true;
        QTest::newRow("deep blue already reads") << QColor(0x0d, 0x47, 0xa1) << QColor(Qt::white) << false;
        QTest::newRow("blue on a light band") << QColor(0x21, 0x96, 0xf3) << QColor(0xe3, 0xf2, 0xfd) << true;
        QTest::newRow("deep blue on a dark page") << QColor(0x0d, 0x47, 0xa1) << QColor(0x1c, 0x1d, 0x21) << true;
        QTest::newRow("translucent colour made opaque") << QColor(0x21, 0x96, 0xf3, 0x40) << QColor(Qt::white) << true;
    }
    void readableShades()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, against);
        QFETCH(bool, moved);
        const QColor shade = readableShade(colour, against);
        QCOMPARE(shade.alpha(), 255);
        QVERIFY2(contrastRatio(shade, against) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3").arg(shade.name(), against.name()).arg(contrastRatio(shade, against))));
        // The input is made opaque before the comparison, so dropping the alpha alone does not
        // count as a move.
        QCOMPARE(shade.rgb() != (colour.rgb() | 0xff000000u), moved);
        // Greys have no hue to keep, so the pale grey row skips this check.
        if (colour.hslSaturation() > 0) {
            // Hue is an angle, so the gap is taken the short way round: 358 and 2 differ by 356,
            // and 360 - 356 gives 4, within the limit of 6.
            const int gap = std::abs(shade.hslHue() - colour.hslHue());
            QVERIFY2(std::min(gap, 360 - gap) <= 6, qPrintable(shade.name()));
        }
        // The first shade that reads: one step less would not.
        if (moved) {
            // One lightness step of 0.02 back towards the original colour. A background with a
            // ratio under 2 to white is light, so the shade was darkened and the step back is
            // lighter; on the dark page it is the reverse, and the variable then holds a darker
            // colour.
            const QColor lighter = QColor::fromHslF(shade.hslHueF(), shade.hslSaturationF(),
                                                    shade.lightnessF() + (contrastRatio(against, Qt::white) < 2 ? 0.02f : -0.02f));
            QVERIFY(contrastRatio(lighter, against) < 4.5);
        }
    }

    // The ink on a theme colour: white while it reads, the dark ink on a
    // pastel or a yellow; whichever is taken reads at least as well as the other.
    void inkOnTheThemeColour_data()
    {
        // The same fill can take either ink, depending on the ratio asked for. White on the
        // default blue reads at about 3.1:1, enough for icons at 3.0 but not for text at 4.5,
        // where the dark ink is taken.
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("white");
        QTest::newRow("deep blue, text") << QColor(0x1a, 0x23, 0x7e) << 4.5 << true;
        QTest::newRow("default blue, icons") << QColor(0x21, 0x96, 0xf3) << 3.0 << true;
        QTest::newRow("default blue, text") << QColor(0x21, 0x96, 0xf3) << 4.5 << false;
        QTest::newRow("pastel, icons") << QColor(0xe3, 0x9b, 0xf3) << 3.0 << false;
        QTest::newRow("yellow, text") << QColor(0xff, 0xeb, 0x3b) << 4.5 << false;
        QTest::newRow("translucent deep blue made opaque") << QColor(0x1a, 0x23, 0x7e, 0x20) << 4.5 << true;
    }
    void inkOnTheThemeColour()
    {
        QFETCH(QColor, fill);
        QFETCH(double, ratio);
        QFETCH(bool, white);
        const QColor ink = inkOn(fill, ratio);
        QCOMPARE(ink, white ? QColor(Qt::white) : QColor::fromRgb(palette::darkInk));
        // The alpha is dropped before measuring, as the ink is chosen for the opaque fill.
        const QColor opaque = QColor::fromRgb(fill.rgb());
        const QColor other = white ? QColor::fromRgb(palette::darkInk) : QColor(Qt::white);
        // Either the ink reaches the ratio asked for or, when it does not, it must be at least as
        // good as the other one.
        QVERIFY(contrastRatio(ink, opaque) >= ratio || contrastRatio(ink, opaque) >= contrastRatio(other, opaque));
    }

    // Whatever colour the picker gives, its text reads at 4.5:1.
    void inkReadsOnEveryColour()
    {
        // Steps of 15 run from 0 to 255 with both ends included: 18 values per channel, 5832
        // colours in all.
        for (int r = 0; r < 256; r += 15)
            for (int g = 0; g < 256; g += 15)
                for (int b = 0; b < 256; b += 15) {
                    const QColor fill(r, g, b);
                    // Called without a ratio, so this also checks the default. White and pure
                    // black tie at about 4.58:1 on the least favourable fill, which leaves little
                    // room to lighten the dark ink before this test fails.
                    const double ratio = contrastRatio(inkOn(fill), fill);
                    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(fill.name()).arg(ratio)));
                }
    }
};

FEROVINE_TEST_MAIN(TestThemeManager)
#include "tst_thememanager.moc"
