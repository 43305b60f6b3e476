#include "models/game.h"
#include "models/lottocard.h"
#include "models/prize.h"
#include "ui/settings/settingspagestate.h"
#include "ui/app/thememanager.h"
#include "ui/home/homepagestate.h"
#include "shell/preferences.h"
#include "store/boxstore.h"
#include "testsupport/testenv.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

using namespace ferovine;

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<ThemeManager> m_theme;
    std::unique_ptr<BoxStore> m_store;

    QString documents() const { return m_dir->filePath(QStringLiteral("Documents")); }
    QString pictures() const { return m_dir->filePath(QStringLiteral("Pictures")); }
    QString logos() const { return documents() + QStringLiteral("/Ferovine logos"); }

    std::unique_ptr<SettingsPageState> openPage()
    {
        return std::make_unique<SettingsPageState>(*m_prefs, *m_theme, *m_store, documents());
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(documents());
        m_prefs = std::make_unique<Preferences>(m_dir->filePath(QStringLiteral("prefs.json")));
        m_theme = std::make_unique<ThemeManager>(*m_prefs);
        m_store = std::make_unique<BoxStore>();
        m_store->setDirectory(documents());
        m_prefs->clear();
    }

    void cleanup()
    {
        m_store->closeAll();
        m_store.reset();
        m_theme.reset();
        m_prefs.reset();
        m_dir.reset();
    }

    void fallbacksOnAnEmptyStore()
    {
        auto page = openPage();
        QCOMPARE(page->companyName(), QString());
        QVERIFY(page->soundEffects());
        QVERIFY(page->showFinancialData());
        QVERIFY(!page->darkTheme());
        QCOMPARE(page->themeColor(), QColor(0xff2196f3));
        QCOMPARE(page->drawnNumbersColor(), QColor(0xff4caf50));
        QVERIFY(!page->underlinedNumbers());
        QCOMPARE(page->picturePath(), QString());
        QVERIFY(page->partnersLogoPathList().isEmpty());
        QVERIFY(!page->notifyWinners());
        QVERIFY(!page->showWinnerNames());
        QVERIFY(!page->randomButton());
        QVERIFY(!page->checkButton());
        QCOMPARE(page->defaultCardPrice(), 1.0);
        QCOMPARE(page->defaultPriceText(), QStringLiteral("1.0"));
        QCOMPARE(page->language(), QStringLiteral("fr"));
        // Opening the page writes nothing.
        QVERIFY(m_prefs->keys().isEmpty());
    }

    void storedValuesAreShown()
    {
        m_prefs->setString(PrefKey::companyName, QStringLiteral("Amicale laïque"));
        m_prefs->setBool(PrefKey::soundEffects, false);
        m_prefs->setString(PrefKey::colorTheme, QStringLiteral("7fe91e63"));
        m_prefs->setString(PrefKey::colorDrawedNumbers, QString()); // empty counts as absent
        m_prefs->setDouble(PrefKey::defaultCardPrice, 2.5);
        m_prefs->setStringList(PrefKey::partnersLogoPathList, {"/a.png", "/a.png"});
        auto page = openPage();
        QCOMPARE(page->companyName(), QStringLiteral("Amicale laïque"));
        QVERIFY(!page->soundEffects());
        QCOMPARE(page->themeColor(), QColor::fromRgba(0x7fe91e63));
        QCOMPARE(page->drawnNumbersColor(), QColor(0xff4caf50));
        QCOMPARE(page->defaultPriceText(), QStringLiteral("2.5"));
        QCOMPARE(page->partnersLogoPathList(), QStringList({"/a.png", "/a.png"}));
    }

    void eachControlWritesItsKey_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("name") << QByteArray("companyName") << PrefKey::companyName
                              << QVariant(QStringLiteral("Club de l'Âge d'or"));
        QTest::newRow("name erased") << QByteArray("companyName") << PrefKey::companyName
                                     << QVariant(QString(""));
        QTest::newRow("sounds") << QByteArray("soundEffects") << PrefKey::soundEffects << QVariant(false);
        QTest::newRow("money") << QByteArray("showFinancialData") << PrefKey::showFinancialData
                               << QVariant(false);
        QTest::newRow("underline") << QByteArray("underlinedNumbers") << PrefKey::underlinedNumbers
                                   << QVariant(true);
        QTest::newRow("winners") << QByteArray("notifyWinners") << PrefKey::notifyWinners << QVariant(true);
        QTest::newRow("winner names") << QByteArray("showWinnerNames") << PrefKey::showWinnerNames
                                      << QVariant(true);
        QTest::newRow("random") << QByteArray("randomButton") << PrefKey::randomButton << QVariant(true);
        QTest::newRow("checker") << QByteArray("checkButton") << PrefKey::checkButton << QVariant(true);
        QTest::newRow("dark") << QByteArray("darkTheme") << PrefKey::darkTheme << QVariant(true);
    }

    void eachControlWritesItsKey()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        if (key == PrefKey::companyName)
            m_prefs->setString(key, QStringLiteral("Ancien nom"));
        auto page = openPage();
        QVERIFY(page->setProperty(property.constData(), value));
        if (value.typeId() == QMetaType::Bool)
            QCOMPARE(m_prefs->getBool(key), value.toBool());
        else
            QCOMPARE(m_prefs->getString(key), value.toString());
        // The next opening of the page shows it.
        auto reopened = openPage();
        QCOMPARE(reopened->property(property.constData()), value);
    }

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
        QCOMPARE(page->colorPickerInitial(QStringLiteral("theme")), QColor(0xff2196f3));
        QCOMPARE(page->colorPickerInitial(QStringLiteral("drawedNumbers")), QColor(0xff4caf50));
        QCOMPARE(page->colorPickerInitial(QStringLiteral("other")), QColor(0xff4caf50));

        QSignalSpy themeChanges(m_theme.get(), &ThemeManager::themeChanged);
        page->setThemeColor(QColor::fromRgba(0x7fe91e63));
        QCOMPARE(m_prefs->getString(PrefKey::colorTheme), QStringLiteral("7fe91e63"));
        QCOMPARE(themeChanges.count(), 1);
        QCOMPARE(m_theme->primary(), QColor(0xffe91e63));
        QCOMPARE(m_theme->hint(), QColor(0xffffc107));
        QCOMPARE(page->colorPickerInitial(QStringLiteral("theme")), QColor::fromRgba(0x7fe91e63));

        page->setDrawnNumbersColor(QColor(0xff3f51b5));
        QCOMPARE(m_prefs->getString(PrefKey::colorDrawedNumbers), QStringLiteral("ff3f51b5"));
        QCOMPARE(page->colorPickerInitial(QStringLiteral("drawedNumbers")), QColor(0xff3f51b5));
    }

    // Each row types its texts one after the other; -1 means "nothing stored".
    void defaultPriceKeystrokes_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<double>>("stored");
        QTest::newRow("2.5") << QStringList{"2", "2.", "2.5"} << QList<double>{2, 2, 2.5};
        QTest::newRow("decimal comma") << QStringList{"2", "2,", "2,5"} << QList<double>{2, 2, 2.5};
        QTest::newRow("cleared") << QStringList{"3", ""} << QList<double>{3, 3};
        QTest::newRow("letters") << QStringList{"a", "ab"} << QList<double>{-1, -1};
        QTest::newRow("leading point") << QStringList{".", ".5"} << QList<double>{-1, 0.5};
        QTest::newRow("two separators") << QStringList{"1.5", "1.5.", "1.5,2"} << QList<double>{1.5, 1.5, 1.5};
        QTest::newRow("negative") << QStringList{"-", "-2"} << QList<double>{-1, -1};
        QTest::newRow("exponent") << QStringList{"1", "1e", "1e3"} << QList<double>{1, 1, 1};
        QTest::newRow("zero") << QStringList{"0"} << QList<double>{0};
    }

    void defaultPriceKeystrokes()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, stored);
        auto page = openPage();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            page->setDefaultPriceText(texts.at(i));
            const double expected = stored.at(i);
            if (expected < 0)
                QVERIFY2(!m_prefs->contains(PrefKey::defaultCardPrice), qPrintable(texts.at(i)));
            else
                QCOMPARE(m_prefs->getDouble(PrefKey::defaultCardPrice), expected);
        }
        // The field of the next opening shows the last stored price.
        const double last = stored.constLast();
        QCOMPARE(openPage()->defaultPriceText(), last < 0 ? QStringLiteral("1.0")
                                                          : SettingsPageState::priceText(last));
    }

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
        QCOMPARE(m_prefs->getDouble(PrefKey::defaultCardPrice), 2.5);
    }

    void priceTexts_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1.0 << "1.0";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("ten") << 10.0 << "10.0";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("large") << 100000.0 << "100000.0";
        QTest::newRow("small") << 0.0001 << "0.0001";
    }

    void priceTexts()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        QCOMPARE(SettingsPageState::priceText(price), text);
    }

    void logoIsCopiedIntoTheLogosFolder()
    {
        const QString original = pictures() + QStringLiteral("/club.png");
        writeFile(original, "first");
        auto page = openPage();
        QVERIFY(!page->_pickLogo(QUrl())); // cancelled dialog
        QVERIFY(page->_pickLogo(url(original)));
        QCOMPARE(page->picturePath(), logos() + QStringLiteral("/club.png"));
        QCOMPARE(m_prefs->getString(PrefKey::picturePath), page->picturePath());
        QCOMPARE(readFile(page->picturePath()), QByteArray("first"));
        QCOMPARE(page->imageSource(page->picturePath()), url(page->picturePath()));

        // Another club.png gets a free name; the first copy is left as it was.
        const QString other = pictures() + QStringLiteral("/other/club.png");
        writeFile(other, "second");
        QVERIFY(page->_pickLogo(url(other)));
        QCOMPARE(page->picturePath(), logos() + QStringLiteral("/club (2).png"));
        QCOMPARE(readFile(logos() + QStringLiteral("/club.png")), QByteArray("first"));
        QCOMPARE(readFile(page->picturePath()), QByteArray("second"));

        // Picking the current copy itself from the logos folder copies it again
        // instead of overwriting it, so "Supprimer" cannot lose the picture.
        const QString current = page->picturePath();
        QVERIFY(page->_pickLogo(url(current)));
        QCOMPARE(page->picturePath(), logos() + QStringLiteral("/club (3).png"));
        QCOMPARE(readFile(current), QByteArray("second"));

        QVERIFY(page->_deleteLogo());
        QCOMPARE(page->picturePath(), QString());
        QCOMPARE(m_prefs->getString(PrefKey::picturePath), QString());
        QVERIFY(!QFile::exists(logos() + QStringLiteral("/club (3).png")));
        QVERIFY(QFile::exists(current));
        QVERIFY(QFile::exists(original));
        QVERIFY(!page->_deleteLogo());
    }

    void failedCopyRecordsNothing()
    {
        auto page = openPage();
        QVERIFY(!page->_pickLogo(url(pictures() + QStringLiteral("/missing.png"))));
        QVERIFY(!page->_pickPartnerLogo(url(pictures() + QStringLiteral("/missing.png"))));
        QVERIFY(m_prefs->keys().isEmpty());
    }

    void removingALogoLeavesFilesOutsideTheLogosFolder()
    {
        // A path stored by an older version, pointing at the user's own picture.
        const QString own = documents() + QStringLiteral("/club.png");
        writeFile(own, "mine");
        m_prefs->setString(PrefKey::picturePath, own);
        m_prefs->setStringList(PrefKey::partnersLogoPathList, {own});
        auto page = openPage();
        QVERIFY(page->_deleteLogo());
        QVERIFY(page->_deletePartnerLogo(true));
        QCOMPARE(readFile(own), QByteArray("mine"));
        QVERIFY(page->partnersLogoPathList().isEmpty());
    }

    void logoDeletedOutsideTheProgramIsForgotten()
    {
        const QString original = pictures() + QStringLiteral("/club.png");
        writeFile(original, "x");
        auto page = openPage();
        QVERIFY(page->_pickLogo(url(original)));
        QVERIFY(page->_pickPartnerLogo(url(original)));
        QVERIFY(QFile::remove(page->picturePath()));
        QVERIFY(QFile::remove(page->partnersLogoPathList().constFirst()));
        QCOMPARE(page->imageSource(page->picturePath()), QUrl());

        QVERIFY(page->_deleteLogo());
        QCOMPARE(page->picturePath(), QString());
        QVERIFY(page->_deletePartnerLogo(false, 0));
        QVERIFY(page->partnersLogoPathList().isEmpty());
        QCOMPARE(m_prefs->getStringList(PrefKey::partnersLogoPathList), QStringList());
    }

    void partnerLogos()
    {
        const QString original = pictures() + QStringLiteral("/sponsor.jpg");
        writeFile(original, "s");
        auto page = openPage();
        QVERIFY(!page->_deletePartnerLogo(true)); // nothing to remove
        QVERIFY(page->_pickPartnerLogo(url(original)));
        QVERIFY(page->_pickPartnerLogo(url(original)));
        const QStringList twice{logos() + QStringLiteral("/sponsor.jpg"),
                                logos() + QStringLiteral("/sponsor (2).jpg")};
        QCOMPARE(page->partnersLogoPathList(), twice);
        QCOMPARE(m_prefs->getStringList(PrefKey::partnersLogoPathList), twice);

        // Each entry has its own copy: removing one leaves the other picture.
        QVERIFY(!page->_deletePartnerLogo(false, 2));
        QVERIFY(page->_deletePartnerLogo(false, 0));
        QVERIFY(!QFile::exists(twice.at(0)));
        QVERIFY(QFile::exists(twice.at(1)));
        QCOMPARE(m_prefs->getStringList(PrefKey::partnersLogoPathList), QStringList{twice.at(1)});

        QVERIFY(page->_pickPartnerLogo(url(original)));
        QCOMPARE(page->partnersLogoPathList().size(), 2);
        QVERIFY(page->_deletePartnerLogo(true));
        QVERIFY(page->partnersLogoPathList().isEmpty());
        QVERIFY(QDir(logos()).entryList(QDir::Files).isEmpty());
        QVERIFY(QFile::exists(original));
    }

    void sharedPathIsDeletedOnlyWithItsLastEntry()
    {
        // Lists written before each entry had its own copy may name a file twice.
        const QString shared = logos() + QStringLiteral("/sponsor.jpg");
        writeFile(shared, "s");
        m_prefs->setStringList(PrefKey::partnersLogoPathList, {shared, shared});
        auto page = openPage();
        QVERIFY(page->_deletePartnerLogo(false, 1));
        QVERIFY(QFile::exists(shared));
        QVERIFY(page->_deletePartnerLogo(false, 0));
        QVERIFY(!QFile::exists(shared));
    }

    void dataResetDeletesCardsAndGamesOnly()
    {
        for (const char *name : {CardsBoxName, GamesBoxName, PrizesBoxName})
            m_store->open(QString::fromLatin1(name))->put("k", Value(QStringLiteral("v")));
        const QString logo = logos() + QStringLiteral("/club.png");
        writeFile(logo, "x");
        m_prefs->setString(PrefKey::companyName, QStringLiteral("Comité"));

        auto page = openPage();
        QVERIFY(page->_resetBoxes());
        QVERIFY(!QFile::exists(m_store->boxFilePath(QString::fromLatin1(CardsBoxName))));
        QVERIFY(!QFile::exists(m_store->boxFilePath(QString::fromLatin1(GamesBoxName))));
        QCOMPARE(m_store->open(QString::fromLatin1(CardsBoxName))->count(), 0);
        QCOMPARE(m_store->open(QString::fromLatin1(GamesBoxName))->count(), 0);
        QCOMPARE(m_store->open(QString::fromLatin1(PrizesBoxName))->count(), 1);
        QVERIFY(QFile::exists(logo));
        QCOMPARE(m_prefs->getString(PrefKey::companyName), QStringLiteral("Comité"));
    }

    void dataResetFailureIsReported()
    {
        // A store without a directory cannot delete anything.
        BoxStore broken;
        SettingsPageState page(*m_prefs, *m_theme, broken, documents());
        QVERIFY(!page._resetBoxes());
    }

    void settingsResetEmptiesEveryKeyAndRestoresTheLightBlueTheme()
    {
        const QString original = pictures() + QStringLiteral("/club.png");
        writeFile(original, "x");
        auto page = openPage();
        page->setDarkTheme(true);
        page->setThemeColor(QColor(0xffe91e63));
        page->setSoundEffects(false);
        page->setCompanyName(QStringLiteral("Comité"));
        QVERIFY(page->_pickLogo(url(original)));
        const QString copy = page->picturePath();
        m_prefs->setString(PrefKey::lastUpdateVersion, AppVersion);
        QSignalSpy reloads(page.get(), &SettingsPageState::loadedSettings);

        QVERIFY(page->resetSettings());
        QVERIFY(m_prefs->keys().isEmpty());
        QVERIFY(!m_theme->isDark());
        QCOMPARE(m_theme->lightTheme(), ThemeManager::initialLightTheme());
        QCOMPARE(m_theme->primary(), QColor(0xff2196f3));
        QCOMPARE(reloads.count(), 1);
        QVERIFY(!page->darkTheme());
        QVERIFY(page->soundEffects());
        QCOMPARE(page->companyName(), QString());
        QCOMPARE(page->themeColor(), QColor(0xff2196f3));
        QCOMPARE(page->picturePath(), QString());
        QCOMPARE(page->defaultPriceText(), QStringLiteral("1.0"));
        QVERIFY(QFile::exists(copy));
    }
};

FEROVINE_TEST_MAIN(TestSettings)
#include "tst_settingspagestate.moc"
