#pragma once

#include "ui/app/palette.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace ferovine {

class BoxStore;
class Preferences;
class ThemeManager;
class Voice;

// State of the settings page: one value per preference it shows, each written
// to the preferences store as soon as it changes. Logo pictures are copied
// into a folder of their own inside the documents directory
// (logosDirectory()) and the preferences keep the full paths of the copies.
class SettingsPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString companyName READ companyName WRITE setCompanyName NOTIFY companyNameChanged)
    Q_PROPERTY(bool soundEffects READ soundEffects WRITE setSoundEffects NOTIFY soundEffectsChanged)
    Q_PROPERTY(bool showFinancialData READ showFinancialData WRITE setShowFinancialData NOTIFY showFinancialDataChanged)
    Q_PROPERTY(bool darkTheme READ darkTheme WRITE setDarkTheme NOTIFY darkThemeChanged)
    Q_PROPERTY(QColor themeColor READ themeColor WRITE setThemeColor NOTIFY themeColorChanged)
    Q_PROPERTY(QColor drawnNumbersColor READ drawnNumbersColor WRITE setDrawnNumbersColor NOTIFY drawnNumbersColorChanged)
    Q_PROPERTY(bool underlinedNumbers READ underlinedNumbers WRITE setUnderlinedNumbers NOTIFY underlinedNumbersChanged)
    Q_PROPERTY(QString picturePath READ picturePath NOTIFY picturePathChanged)
    Q_PROPERTY(QStringList partnersLogoPathList READ partnersLogoPathList NOTIFY partnersLogoPathListChanged)
    Q_PROPERTY(bool notifyWinners READ notifyWinners WRITE setNotifyWinners NOTIFY notifyWinnersChanged)
    Q_PROPERTY(bool showWinnerNames READ showWinnerNames WRITE setShowWinnerNames NOTIFY showWinnerNamesChanged)
    Q_PROPERTY(bool randomButton READ randomButton WRITE setRandomButton NOTIFY randomButtonChanged)
    Q_PROPERTY(bool checkButton READ checkButton WRITE setCheckButton NOTIFY checkButtonChanged)
    Q_PROPERTY(bool voiceAnnouncements READ voiceAnnouncements WRITE setVoiceAnnouncements NOTIFY voiceAnnouncementsChanged)
    Q_PROPERTY(bool voiceAvailable READ voiceAvailable NOTIFY voiceAnnouncementsChanged)
    Q_PROPERTY(QString voiceUnavailableReason READ voiceUnavailableReason NOTIFY voiceAnnouncementsChanged)
    Q_PROPERTY(double defaultCardPrice READ defaultCardPrice NOTIFY defaultCardPriceChanged)
    // The text the price field shows when the page is (re)loaded: 1.0, 2.5.
    Q_PROPERTY(QString defaultPriceText READ defaultPriceText NOTIFY loadedSettings)
    // Shown next to the price field while its text is not a price; "" otherwise.
    Q_PROPERTY(QString defaultPriceError READ defaultPriceError NOTIFY defaultPriceErrorChanged)
    Q_PROPERTY(QString language READ language NOTIFY loadedSettings)
    Q_PROPERTY(QString logosDirectory READ logosDirectory CONSTANT)

public:
    static inline const QColor defaultThemeColor = QColor::fromRgba(palette::defaultTheme);
    static inline const QColor defaultDrawnNumbersColor = QColor::fromRgba(palette::defaultDrawnNumbers);
    static inline const QString logosFolderName = QStringLiteral("Ferovine logos");

    // The page of the application: shared preferences, theme manager and box
    // store, the documents directory of the platform.
    explicit SettingsPageState(QObject *parent = nullptr);
    SettingsPageState(Preferences &prefs, ThemeManager &theme, BoxStore &store,
                      QString documentsDirectory, QObject *parent = nullptr);

    // Reads every key of the page (the fallback for an absent one).
    Q_INVOKABLE void _loadSettings();

    QString companyName() const { return m_companyName; }
    bool soundEffects() const { return m_soundEffects; }
    bool showFinancialData() const { return m_showFinancialData; }
    bool darkTheme() const { return m_darkTheme; }
    QColor themeColor() const { return m_themeColor; }
    QColor drawnNumbersColor() const { return m_drawnNumbersColor; }
    bool underlinedNumbers() const { return m_underlinedNumbers; }
    QString picturePath() const { return m_picturePath; }
    QStringList partnersLogoPathList() const { return m_partnerLogos; }
    bool notifyWinners() const { return m_notifyWinners; }
    bool showWinnerNames() const { return m_showWinnerNames; }
    bool randomButton() const { return m_randomButton; }
    bool checkButton() const { return m_checkButton; }
    // On when asked for and the voice can speak French.
    bool voiceAnnouncements() const { return m_voiceAnnouncements && voiceAvailable(); }
    bool voiceAvailable() const;
    QString voiceUnavailableReason() const;
    // The voice whose availability the switch shows; the page made by QML
    // uses the system's, tests their own.
    void setVoice(Voice *voice);
    double defaultCardPrice() const { return m_defaultCardPrice; }
    QString defaultPriceText() const;
    QString defaultPriceError() const { return m_defaultPriceError; }
    QString language() const { return m_language; }
    QString logosDirectory() const;

    void setCompanyName(const QString &name);
    void setSoundEffects(bool on);
    void setShowFinancialData(bool on);
    // Also switches the application to dark or light mode.
    void setDarkTheme(bool on);
    // Rebuilds the application's themes from the colour and stores it.
    void setThemeColor(const QColor &color);
    void setDrawnNumbersColor(const QColor &color);
    void setUnderlinedNumbers(bool on);
    void setNotifyWinners(bool on);
    void setShowWinnerNames(bool on);
    void setRandomButton(bool on);
    void setCheckButton(bool on);
    // Refused (stays off) while the voice is unavailable.
    void setVoiceAnnouncements(bool on);

    // A keystroke in the price field: stores the price when the text reads as
    // a non-negative decimal number ("2", "2.", "2.5", "2,5"); returns whether
    // it stored one. Anything else leaves the stored price as it was and,
    // unless the field is empty, sets defaultPriceError.
    Q_INVOKABLE bool setDefaultPriceText(const QString &text);
    static inline const QString DefaultPriceInvalid = QStringLiteral("Veuillez entrer un prix valide");
    static std::optional<double> parsePrice(const QString &text);
    // 1 -> "1.0", 2.5 -> "2.5".
    static QString priceText(double price);

    // The colour the picker opens on: "theme", "drawedNumbers", else green.
    Q_INVOKABLE QColor colorPickerInitial(const QString &target) const;

    // Logos. `file` is the picture chosen in the file dialog (empty when
    // cancelled). Each returns whether something changed.
    Q_INVOKABLE bool _pickLogo(const QUrl &file);
    Q_INVOKABLE bool _deleteLogo();
    Q_INVOKABLE bool _pickPartnerLogo(const QUrl &file);
    // Removes every partner logo when `all` is set, otherwise the one at `index`.
    Q_INVOKABLE bool _deletePartnerLogo(bool all, int index = -1);
    // The address of a picture for an Image, empty when the file is missing.
    Q_INVOKABLE QUrl imageSource(const QString &path) const;

    // Deletes the games and the cards boxes (prizes, preferences and logos stay).
    // Returns false when a box could not be deleted.
    Q_INVOKABLE bool _resetBoxes();
    // Empties the preferences, resets the theme and reads the fallbacks again.
    Q_INVOKABLE bool resetSettings();

signals:
    void companyNameChanged();
    void soundEffectsChanged();
    void showFinancialDataChanged();
    void darkThemeChanged();
    void themeColorChanged();
    void drawnNumbersColorChanged();
    void underlinedNumbersChanged();
    void picturePathChanged();
    void partnersLogoPathListChanged();
    void notifyWinnersChanged();
    void showWinnerNamesChanged();
    void randomButtonChanged();
    void checkButtonChanged();
    void voiceAnnouncementsChanged();
    void defaultCardPriceChanged();
    void defaultPriceErrorChanged();
    void loadedSettings();

private:
    // Copies the chosen file into the logos folder under a free name; the
    // copy's path, or nothing when no file was chosen or the copy failed.
    std::optional<QString> copyIntoLogos(const QUrl &file) const;
    // Deletes a logo copy unless it lies outside the logos folder or is still
    // used by the association logo or another partner entry.
    void deleteLogoFile(const QString &path) const;
    bool setBoolKey(bool &field, bool value, const QString &key, void (SettingsPageState::*changed)());

    Preferences &m_prefs;
    ThemeManager &m_theme;
    BoxStore &m_store;
    QString m_documents;

    QString m_companyName;
    bool m_soundEffects = true;
    bool m_showFinancialData = true;
    bool m_darkTheme = false;
    QColor m_themeColor = defaultThemeColor;
    QColor m_drawnNumbersColor = defaultDrawnNumbersColor;
    bool m_underlinedNumbers = false;
    QString m_picturePath;
    QStringList m_partnerLogos;
    bool m_notifyWinners = false;
    bool m_showWinnerNames = false;
    bool m_randomButton = false;
    bool m_checkButton = false;
    bool m_voiceAnnouncements = false;
    QPointer<Voice> m_voice;
    double m_defaultCardPrice = 1.0;
    QString m_defaultPriceError;
    QString m_language = QStringLiteral("fr");
};

} // namespace ferovine
