/*
 * Drives a SettingsPageState against preferences, a theme manager and a box store that are built
 * anew for each test inside a temporary folder. A test usually sets something through the page,
 * then checks it twice: straight in the preferences, and through a second page opened on the same
 * evening, which can show the value only if it left the first page. Functions ending in _data fill
 * the table of rows that the test of the same name fetches with QFETCH. Signal spies count the
 * notifications, so a refused or empty action must also stay silent.
 */
#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "ui/settings/settingspagestate.h"
#include "ui/app/thememanager.h"
#include "ui/draw/voice.h"
#include "ui/home/homepagestate.h"
#include "shell/preferences.h"
#include "shell/pricetext.h"
#include "evening/evening.h"
#include "store/boxstore.h"
#include "testsupport/files.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

using namespace ferovine;

namespace {

using ferovine::test::readFile;
using ferovine::test::writeFile;

// The pick methods take URLs, as a file dialog hands them over, while the tests build plain paths.
QUrl url(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

// The settings page state: fallbacks, writes, price field, logos and resets.
class TestSettings : public QObject {
    Q_OBJECT

    // A fresh documents folder, preferences file, theme manager and box store per test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns the preferences and the store that the two raw pointers below refer to.
    std::unique_ptr<Evening> m_evening;
    // Borrowed from m_evening, so valid only between init() and cleanup().
    Preferences *m_prefs = nullptr;
    // Built on the settings of m_evening, hence declared after it and released before it.
    std::unique_ptr<ThemeManager> m_theme;
    BoxStore *m_store = nullptr;

    // Of these three folders, init() creates only this one.
    QString documents() const { return m_dir->filePath(QStringLiteral("Documents")); }
    QString pictures() const { return m_dir->filePath(QStringLiteral("Pictures")); }
    // Where the copies of picked pictures are expected, inside the documents folder that the
    // evening was given.
    QString logos() const { return documents() + QStringLiteral("/Ferovine logos"); }

    // Each call gives an independent page on the same evening and theme. What a second page shows
    // of the first one's changes has therefore passed through those shared objects.
    std::unique_ptr<SettingsPageState> openPage()
    {
        return std::make_unique<SettingsPageState>(*m_evening, *m_theme);
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no row sees what another
    // stored. The order matters: the folder has to exist before the evening gets its path, and the
    // evening before the pointers and the theme manager taken from it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(documents());
        m_evening = std::make_unique<Evening>(documents(), m_dir->filePath(QStringLiteral("prefs.json")));
        m_prefs = &m_evening->preferences();
        m_store = &m_evening->store();
        m_theme = std::make_unique<ThemeManager>(m_evening->settings());
        // Starts from no keys at all, whatever building the evening and the theme manager may have
        // stored; some tests assert that the key list is empty.
        m_prefs->clear();
    }

    // Releases in the reverse order of init(): the theme manager uses the evening's settings, and
    // the pointers would dangle once the evening is gone.
    void cleanup()
    {
        m_theme.reset();
        m_store = nullptr;
        m_prefs = nullptr;
        m_evening.reset();
        // Destroying the QTemporaryDir deletes the folder, so it goes after the evening that was
        // given paths in it.
        m_dir.reset();
    }

    // With no key stored, each getter has to answer with its own fallback. Sounds and financial
    // data are on by default, the other switches off.
    void fallbacksOnAnEmptyStore()
    {
        auto page = openPage();
        QCOMPARE(page->companyName(), QString());
        QVERIFY(page->options()->soundEffects());
        QVERIFY(page->showFinancialData());
        QVERIFY(!page->darkTheme());
        QCOMPARE(page->themeColor(), QColor(0xff2196f3));
        QCOMPARE(page->drawnNumbersColor(), QColor(0xff4caf50));
        QVERIFY(!page->underlinedNumbers());
        QCOMPARE(page->picturePath(), QString());
        QVERIFY(page->partnersLogoPathList().isEmpty());
        QVERIFY(!page->options()->notifyWinners());
        QVERIFY(!page->options()->showWinnerNames());
        QVERIFY(!page->options()->randomButton());
        QVERIFY(!page->options()->checkButton());
        QCOMPARE(page->defaultCardPrice(), 1.0);
        // The price field uses a decimal comma and keeps one decimal even for a whole price.
        QCOMPARE(page->defaultPriceText(), QStringLiteral("1,0"));
        QCOMPARE(page->language(), QStringLiteral("fr"));
        // Opening the page writes nothing.
        QVERIFY(m_prefs->keys().isEmpty());
    }

    // The preferences are filled before the page is opened, so this covers reading alone, without
    // help from the page's setters.
    void storedValuesAreShown()
    {
        m_prefs->setString(PrefKey::companyName, QStringLiteral("Amicale laïque"));
        m_prefs->setBool(PrefKey::soundEffects, false);
        // Eight hex digits with the alpha first: 7f is the alpha, e91e63 the red, green and blue.
        m_prefs->setString(PrefKey::colorTheme, QStringLiteral("7fe91e63"));
        m_prefs->setString(PrefKey::colorDrawedNumbers, QString()); // empty counts as absent
        m_prefs->setDouble(PrefKey::defaultCardPrice, 2.5);
        // The same path twice: the list keeps duplicates and must not be treated as a set.
        m_prefs->setStringList(PrefKey::partnersLogoPathList, {"/a.png", "/a.png"});
        auto page = openPage();
        QCOMPARE(page->companyName(), QStringLiteral("Amicale laïque"));
        QVERIFY(!page->options()->soundEffects());
        // fromRgba keeps the 7f alpha; the QColor constructor used for the other colours ignores
        // alpha and would give an opaque colour.
        QCOMPARE(page->themeColor(), QColor::fromRgba(0x7fe91e63));
        QCOMPARE(page->drawnNumbersColor(), QColor(0xff4caf50));
        QCOMPARE(page->defaultPriceText(), QStringLiteral("2,5"));
        QCOMPARE(page->partnersLogoPathList(), QStringList({"/a.png", "/a.png"}));
    }

    // One row per control: the property to set, the key it must reach and the value. The switches
    // get the opposite of their fallback, since a control that wrote nothing would otherwise pass.
    void eachControlWritesItsKey_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("name") << QByteArray("companyName") << PrefKey::companyName
                              << QVariant(QStringLiteral("Club de l'Âge d'or"));
        // An empty name equals the fallback, so this row proves something only because the test
        // stores an old name first.
        QTest::newRow("name erased") << QByteArray("companyName") << PrefKey::companyName
                                     << QVariant(QString(""));
        QTest::newRow("sounds") << QByteArray("options.soundEffects") << PrefKey::soundEffects << QVariant(false);
        QTest::newRow("money") << QByteArray("showFinancialData") << PrefKey::showFinancialData
                               << QVariant(false);
        QTest::newRow("underline") << QByteArray("underlinedNumbers") << PrefKey::underlinedNumbers
                                   << QVariant(true);
        QTest::newRow("winners") << QByteArray("options.notifyWinners") << PrefKey::notifyWinners << QVariant(true);
        QTest::newRow("winner names") << QByteArray("options.showWinnerNames") << PrefKey::showWinnerNames
                                      << QVariant(true);
        QTest::newRow("random") << QByteArray("options.randomButton") << PrefKey::randomButton << QVariant(true);
        QTest::newRow("checker") << QByteArray("options.checkButton") << PrefKey::checkButton << QVariant(true);
        QTest::newRow("dark") << QByteArray("darkTheme") << PrefKey::darkTheme << QVariant(true);
    }

    void eachControlWritesItsKey()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        if (key == PrefKey::companyName)
            m_prefs->setString(key, QStringLiteral("Ancien nom"));
        // "options.x": a switch of the draw's options, which the page shares.
        const bool option = property.startsWith("options.");
        // Drops the 8 characters of "options.", so "options.soundEffects" becomes "soundEffects".
        const QByteArray name = option ? property.mid(8) : property;
        // Takes the page as an argument because the same choice is made twice, for the page that
        // writes and for the reopened one.
        const auto target = [option](SettingsPageState &page) -> QObject * {
            return option ? static_cast<QObject *>(page.options()) : &page;
        };
        auto page = openPage();
        // setProperty returns false for a name that is not a declared property, so a misspelt row
        // fails here instead of quietly creating a dynamic property.
        QVERIFY(target(*page)->setProperty(name.constData(), value));
        // Preferences are read with a getter per type, so the type of the row's value picks the
        // getter.
        if (value.typeId() == QMetaType::Bool)
            QCOMPARE(m_prefs->getBool(key), value.toBool());
        else
            QCOMPARE(m_prefs->getString(key), value.toString());
        // The next opening of the page shows it.
        auto reopened = openPage();
        QCOMPARE(target(*reopened)->property(name.constData()), value);
    }

    // One switch has effects in two places, the mode of the theme manager and the stored keys, and
    // they have to stay in step in both directions.
    void darkThemeSwitchDrivesTheThemeMode()
    {
        auto page = openPage();
        page->setDarkTheme(true);
        QVERIFY(m_theme->isDark());
        QCOMPARE(m_prefs->getString(PrefKey::themeMode), QStringLiteral("dark"));
        page->setDarkTheme(false);
        QVERIFY(!m_theme->isDark());
        QCOMPARE(m_prefs->getBool(PrefKey::darkTheme), false);
    }

    void coloursAreStoredWithTheirAlphaAndRecolourTheApp()
    {
        auto page = openPage();
        // The picker is asked by name. "theme" gives the theme colour, and an unknown name such as
        // "other" gives the same colour as "drawedNumbers" rather than an invalid one.
        QCOMPARE(page->colorPickerInitial(QStringLiteral("theme")), QColor(0xff2196f3));
        QCOMPARE(page->colorPickerInitial(QStringLiteral("drawedNumbers")), QColor(0xff4caf50));
        QCOMPARE(page->colorPickerInitial(QStringLiteral("other")), QColor(0xff4caf50));

        // Created after the page is opened, so it counts only the change made by the setter below.
        QSignalSpy themeChanges(m_theme.get(), &ThemeManager::themeChanged);
        page->setThemeColor(QColor::fromRgba(0x7fe91e63));
        QCOMPARE(m_prefs->getString(PrefKey::colorTheme), QStringLiteral("7fe91e63"));
        QCOMPARE(themeChanges.count(), 1);
        // The preference holds 7fe91e63, but the application is painted with the opaque ffe91e63:
        // the alpha is stored and not applied to the primary colour.
        QCOMPARE(m_theme->primary(), QColor(0xffe91e63));
        QCOMPARE(m_theme->hint(), QColor(0xffffc107));
        // The picker, unlike the theme, gets the alpha back, so reopening it does not lose the
        // user's choice.
        QCOMPARE(page->colorPickerInitial(QStringLiteral("theme")), QColor::fromRgba(0x7fe91e63));

        page->setDrawnNumbersColor(QColor(0xff3f51b5));
        QCOMPARE(m_prefs->getString(PrefKey::colorDrawedNumbers), QStringLiteral("ff3f51b5"));
        QCOMPARE(page->colorPickerInitial(QStringLiteral("drawedNumbers")), QColor(0xff3f51b5));
    }

    // Each row types its texts one after the other; -1 means "nothing stored".
    // « Tarifs de l'entrée »: a tariff is added once it reads, under a name
    // of its own; a stake of 20 € or more comes with the rule's warning.
    void tariffsAndFloat()
    {
        auto page = openPage();
        QSignalSpy changed(page.get(), &SettingsPageState::tariffsChanged);
        // Each tuple holds the label, the kind, the typed count, the typed price and the expected
        // message. Each row breaks one field: "trois" is not a number, while "0" is one but lies
        // outside 1 to 100. The last row uses kind 6 with an empty count, and the complaint is
        // still about the price.
        const QList<std::tuple<QString, int, QString, QString, QString>> refused{
            {QString(), 0, QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("Le tarif n’a pas de nom.")},
            {QStringLiteral("x"), 0, QStringLiteral("trois"), QStringLiteral("8"), QStringLiteral("Indiquez un nombre de cartons (1 à 100).")},
            {QStringLiteral("x"), 0, QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("Un tarif vend de 1 à 100 cartons.")},
            {QStringLiteral("x"), 6, QString(), QStringLiteral("huit"), QStringLiteral("Indiquez un prix valide (exemple : 8 ou 2,50).")}};
        // The message and the refusal are checked on the same input, as the page must never
        // explain a problem and add the tariff anyway.
        for (const auto &[label, kind, count, price, problem] : refused) {
            QCOMPARE(page->tariffProblem(label, kind, count, price), problem);
            QVERIFY(!page->addTariff(label, kind, count, price));
        }
        QVERIFY(page->tariffWarning(QStringLiteral("3 cartons"), 0, QStringLiteral("3"), QStringLiteral("8")).isEmpty());
        QVERIFY(page->addTariff(QStringLiteral("3 cartons"), 0, QStringLiteral("3"), QStringLiteral("8")));
        // Names are compared without regard to case, so "3 CARTONS" clashes with "3 cartons"
        // although its count and price differ.
        QCOMPARE(page->tariffProblem(QStringLiteral("3 CARTONS"), 0, QStringLiteral("2"), QStringLiteral("5")),
                 QStringLiteral("Un tarif porte déjà ce nom."));
        // The count is not read for a planche.
        const QString warning = page->tariffWarning(QStringLiteral("Grande planche"), 6, QStringLiteral("?"), QStringLiteral("20"));
        QVERIFY(warning.contains(QStringLiteral("Code de la sécurité intérieure, art. L322-4")));
        QVERIFY(warning.contains(QStringLiteral("une planche")));
        // The warning informs and does not block: the tariff at 20 € is still added.
        QVERIFY(page->addTariff(QStringLiteral("Grande planche"), 6, QStringLiteral("?"), QStringLiteral("20")));
        // Two tariffs accepted, two signals; the four refused rows emitted none.
        QCOMPARE(changed.count(), 2);
        // The typed "?" left no trace, as both numbers are 6, and the price "20" is held as 2000,
        // in hundredths.
        QCOMPARE(m_evening->settings().tariffs().at(1), (Tariff{QStringLiteral("Grande planche"), 6, 6, 2000}));
        QCOMPARE(openPage()->tariffs().size(), 2);
        // Removal goes by position: index 0 is "3 cartons", which leaves the planche.
        page->removeTariff(0);
        QCOMPARE(m_evening->settings().tariffs().size(), 1);

        QVERIFY(page->setCashFloatText(QStringLiteral("50,5")));
        QCOMPARE(m_evening->settings().cashFloat(), std::optional<double>(50.5));
        QCOMPARE(openPage()->cashFloatText(), QStringLiteral("50,5"));
        QVERIFY(!page->setCashFloatText(QStringLiteral("beaucoup")));
        // Emptying this field is accepted and clears the stored float. The default price field
        // differs: there an empty text is refused and the old price stays.
        QVERIFY(page->setCashFloatText(QString()));
        QVERIFY(!m_evening->settings().cashFloat());
    }

    // The two lists of a row run in parallel: stored[i] is the price expected once texts[i] has
    // been typed, so both need the same length.
    void defaultPriceKeystrokes_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<double>>("stored");
        // The half-typed "2." already reads as 2, so the stored price follows each keystroke.
        QTest::newRow("2.5") << QStringList{"2", "2.", "2.5"} << QList<double>{2, 2, 2.5};
        QTest::newRow("decimal comma") << QStringList{"2", "2,", "2,5"} << QList<double>{2, 2, 2.5};
        // Clearing the field keeps the last good price, 3, instead of storing zero.
        QTest::newRow("cleared") << QStringList{"3", ""} << QList<double>{3, 3};
        QTest::newRow("letters") << QStringList{"a", "ab"} << QList<double>{-1, -1};
        QTest::newRow("leading point") << QStringList{".", ".5"} << QList<double>{-1, 0.5};
        // A second separator makes the text unreadable, and 1.5 stays from the first keystroke.
        QTest::newRow("two separators") << QStringList{"1.5", "1.5.", "1.5,2"} << QList<double>{1.5, 1.5, 1.5};
        QTest::newRow("negative") << QStringList{"-", "-2"} << QList<double>{-1, -1};
        // A general number parser would read "1e3" as 1000; here the exponent is refused and 1
        // stays.
        QTest::newRow("exponent") << QStringList{"1", "1e", "1e3"} << QList<double>{1, 1, 1};
        // Zero is a valid price and must not be mistaken for an absent one.
        QTest::newRow("zero") << QStringList{"0"} << QList<double>{0};
    }

    void defaultPriceKeystrokes()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, stored);
        auto page = openPage();
        // The same page receives all the texts, because a refused one is judged by the price that
        // the earlier ones left stored.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            page->setDefaultPriceText(texts.at(i));
            const double expected = stored.at(i);
            // Checks that the key is absent, as a refused text must not cause the fallback price
            // to be written either.
            if (expected < 0)
                QVERIFY2(!m_prefs->contains(PrefKey::defaultCardPrice), qPrintable(texts.at(i)));
            else
                QCOMPARE(m_prefs->getDouble(PrefKey::defaultCardPrice), expected);
        }
        // The field of the next opening shows the last stored price.
        const double last = stored.constLast();
        // A row ending in -1 stored nothing, so the new page falls back to "1,0"; one ending in
        // 2.5 shows "2,5".
        QCOMPARE(openPage()->defaultPriceText(), last < 0 ? QStringLiteral("1,0")
                                                          : priceFieldText(last));
    }

    // Follows the message through a whole edit: it appears on the first bad text, stays without a
    // second signal on the next one, and goes away on a good price or an empty field.
    void defaultPriceSaysWhyItIsRefused()
    {
        auto page = openPage();
        QSignalSpy changes(page.get(), &SettingsPageState::defaultPriceErrorChanged);
        QVERIFY(!page->setDefaultPriceText(QStringLiteral("deux")));
        QCOMPARE(page->defaultPriceError(), QStringLiteral("Veuillez entrer un prix valide"));
        QVERIFY(!m_prefs->contains(PrefKey::defaultCardPrice));
        QVERIFY(!page->setDefaultPriceText(QStringLiteral("1.5.")));
        QCOMPARE(changes.size(), 1); // the same message stays
        QVERIFY(page->setDefaultPriceText(QStringLiteral("2,5")));
        QCOMPARE(page->defaultPriceError(), QString());
        QVERIFY(!page->setDefaultPriceText(QStringLiteral("-2")));
        QCOMPARE(page->defaultPriceError(), SettingsPageState::DefaultPriceInvalid);
        // An emptied field is being retyped: no message, the price stays.
        QVERIFY(!page->setDefaultPriceText(QString()));
        QCOMPARE(page->defaultPriceError(), QString());
        // Neither the refused "-2" nor the emptied field touched the 2.5 stored before them.
        QCOMPARE(m_prefs->getDouble(PrefKey::defaultCardPrice), 2.5);
    }

    void priceTexts_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1.0 << "1,0";
        QTest::newRow("half") << 2.5 << "2,5";
        QTest::newRow("ten") << 10.0 << "10,0";
        QTest::newRow("tenth") << 0.1 << "0,1";
        QTest::newRow("zero") << 0.0 << "0,0";
        // No thousands separator and no exponent, however large the price.
        QTest::newRow("large") << 100000.0 << "100000,0";
        // Small prices keep all their digits: rounding to one decimal would show 0,0.
        QTest::newRow("small") << 0.0001 << "0,0001";
    }

    void priceTexts()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        QCOMPARE(priceFieldText(price), text);
    }

    // The logo library is the evening's (tests/core/evening); the page shows
    // what it recorded and says when something changed.
    void logosShownAsTheEveningRecordsThem()
    {
        // The source picture lies outside the logos folder, which lets the checks tell a copy from
        // the original.
        const QString original = pictures() + QStringLiteral("/club.png");
        writeFile(original, "first");
        auto page = openPage();
        QSignalSpy logo(page.get(), &SettingsPageState::picturePathChanged);
        QSignalSpy partners(page.get(), &SettingsPageState::partnersLogoPathListChanged);
        QVERIFY(!page->_pickLogo(QUrl())); // cancelled dialog
        QVERIFY(page->_pickLogo(url(original)));
        // The page records the path of a copy in the logos folder and not that of the picked file.
        QCOMPARE(page->picturePath(), logos() + QStringLiteral("/club.png"));
        QCOMPARE(m_prefs->getString(PrefKey::picturePath), page->picturePath());
        QCOMPARE(page->imageSource(page->picturePath()), url(page->picturePath()));
        // Picking the same picture twice is allowed and gives two entries.
        QVERIFY(page->_pickPartnerLogo(url(original)));
        QVERIFY(page->_pickPartnerLogo(url(original)));
        QCOMPARE(page->partnersLogoPathList().size(), 2);
        QCOMPARE(logo.count(), 1);
        QCOMPARE(partners.count(), 2);

        // With false, the entry at the given index goes; with true, the whole list goes and no
        // index is needed.
        QVERIFY(page->_deletePartnerLogo(false, 0));
        // The logo already holds club.png, so the partner copies get numbered names. Removing
        // index 0 leaves the copy from the second pick, club (3).png.
        QCOMPARE(page->partnersLogoPathList(), QStringList{logos() + QStringLiteral("/club (3).png")});
        QVERIFY(page->_deletePartnerLogo(true));
        QVERIFY(page->partnersLogoPathList().isEmpty());
        // Deleting from an empty list returns false, and the count of partner signals below shows
        // that it emits nothing.
        QVERIFY(!page->_deletePartnerLogo(true));
        QVERIFY(page->_deleteLogo());
        QCOMPARE(page->picturePath(), QString());
        // The same path gave a file URL before the deletion; now it gives an empty one, so the
        // page has no missing picture to load.
        QCOMPARE(page->imageSource(logos() + QStringLiteral("/club.png")), QUrl());
        QVERIFY(!page->_deleteLogo());
        // One pick and one deletion; the cancelled dialog and the second deletion add nothing.
        QCOMPARE(logo.count(), 2);
        // Two picks, the deletion of one entry and the deletion of the rest.
        QCOMPARE(partners.count(), 4);
    }

    // One entry goes into each of three boxes. Prizes are the control: their entry has to survive
    // a reset that empties the other two.
    void dataResetDeletesCardsAndGamesOnly()
    {
        for (const char *name : {CardsBoxName, GamesBoxName, PrizesBoxName})
            m_store->open(QString::fromLatin1(name))->put("k", Value(QStringLiteral("v")));
        auto page = openPage();
        QVERIFY(page->_resetBoxes());
        QCOMPARE(m_store->open(QString::fromLatin1(CardsBoxName))->count(), 0);
        QCOMPARE(m_store->open(QString::fromLatin1(GamesBoxName))->count(), 0);
        QCOMPARE(m_store->open(QString::fromLatin1(PrizesBoxName))->count(), 1);
    }

    void dataResetFailureIsReported()
    {
        // An evening without a data folder cannot delete anything.
        Evening broken(QString(), m_dir->filePath(QStringLiteral("broken.json")));
        // Declared after the evening it refers to, so it is destroyed first.
        SettingsPageState page(broken, *m_theme);
        QVERIFY(!page._resetBoxes());
    }

    // Moves several settings away from their fallbacks, resets, then checks the preferences, the
    // theme manager and the open page separately, since each holds its own view of the settings.
    void settingsResetEmptiesEveryKeyAndRestoresTheLightBlueTheme()
    {
        const QString original = pictures() + QStringLiteral("/club.png");
        writeFile(original, "x");
        auto page = openPage();
        page->setDarkTheme(true);
        page->setThemeColor(QColor(0xffe91e63));
        page->options()->setSoundEffects(false);
        page->setCompanyName(QStringLiteral("Comité"));
        QVERIFY(page->_pickLogo(url(original)));
        // Noted now because the reset empties picturePath(), and the file is looked up at the end.
        const QString copy = page->picturePath();
        // Written directly and not through a control of the page, so the empty key list below
        // shows that the reset clears more than what the page itself set.
        m_prefs->setString(PrefKey::lastUpdateVersion, AppVersion);
        QSignalSpy reloads(page.get(), &SettingsPageState::loadedSettings);

        QVERIFY(page->resetSettings());
        QVERIFY(m_prefs->keys().isEmpty());
        QVERIFY(!m_theme->isDark());
        QCOMPARE(m_theme->lightTheme(), ThemeManager::initialLightTheme());
        QCOMPARE(m_theme->primary(), QColor(0xff2196f3));
        // Exactly one reload for the whole reset, not one per key.
        QCOMPARE(reloads.count(), 1);
        // Still the same page object: it has to refresh its own values, without being reopened.
        QVERIFY(!page->darkTheme());
        QVERIFY(page->options()->soundEffects());
        QCOMPARE(page->companyName(), QString());
        QCOMPARE(page->themeColor(), QColor(0xff2196f3));
        QCOMPARE(page->picturePath(), QString());
        QCOMPARE(page->defaultPriceText(), QStringLiteral("1,0"));
        // The reset forgets the path of the logo but leaves the copied file on disk.
        QVERIFY(QFile::exists(copy));
    }
};

FEROVINE_TEST_MAIN(TestSettings)
#include "tst_settingspagestate.moc"
