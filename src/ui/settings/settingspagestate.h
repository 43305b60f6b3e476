#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include "ui/draw/drawoptions.h"
#include <optional>

namespace ferovine {

class Evening;
class Settings;
class ThemeManager;
class Voice;

// State of the settings page: one value per setting it shows, each written
// to the evening's settings as soon as it changes. The logos, the data reset
// and the price reader are the evening's (Evening, LogoLibrary, readPriceText).
class SettingsPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QString companyName READ companyName WRITE setCompanyName NOTIFY companyNameChanged)
    // The draw's switches ("Effets sonores", "Annoncer les gagnants", ...),
    // the same as the draw page's options dialog.
    Q_PROPERTY(ferovine::DrawOptions *options READ options CONSTANT)
    Q_PROPERTY(bool showFinancialData READ showFinancialData WRITE setShowFinancialData NOTIFY showFinancialDataChanged)
    Q_PROPERTY(bool darkTheme READ darkTheme WRITE setDarkTheme NOTIFY darkThemeChanged)
    Q_PROPERTY(QColor themeColor READ themeColor WRITE setThemeColor NOTIFY themeColorChanged)
    Q_PROPERTY(QColor drawnNumbersColor READ drawnNumbersColor WRITE setDrawnNumbersColor NOTIFY drawnNumbersColorChanged)
    Q_PROPERTY(bool underlinedNumbers READ underlinedNumbers WRITE setUnderlinedNumbers NOTIFY underlinedNumbersChanged)
    Q_PROPERTY(QString picturePath READ picturePath NOTIFY picturePathChanged)
    Q_PROPERTY(QStringList partnersLogoPathList READ partnersLogoPathList NOTIFY partnersLogoPathListChanged)
    Q_PROPERTY(double defaultCardPrice READ defaultCardPrice NOTIFY defaultCardPriceChanged)
    // The text the price field shows when the page is (re)loaded: 1.0, 2.5.
    Q_PROPERTY(QString defaultPriceText READ defaultPriceText NOTIFY loadedSettings)
    // Shown next to the price field while its text is not a price; "" otherwise.
    Q_PROPERTY(QString defaultPriceError READ defaultPriceError NOTIFY defaultPriceErrorChanged)
    Q_PROPERTY(QString language READ language NOTIFY loadedSettings)
    // The door's tariffs: {label, text} each, « 3 cartons · 8,00 € ».
    Q_PROPERTY(QVariantList tariffs READ tariffs NOTIFY tariffsChanged)
    // The till's float as a field text, "" when none is set.
    Q_PROPERTY(QString cashFloatText READ cashFloatText NOTIFY tariffsChanged)
    Q_PROPERTY(QString logosDirectory READ logosDirectory CONSTANT)

public:
    // For QML: the evening, the themes and the voice of the engine's application.
    explicit SettingsPageState(QObject *parent = nullptr);
    // For tests: an explicit evening and theme manager; reads the settings at once.
    SettingsPageState(Evening &evening, ThemeManager &theme, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    // Reads every key of the page (the fallback for an absent one).
    Q_INVOKABLE void _loadSettings();

    QString companyName() const { return m_companyName; }
    bool showFinancialData() const { return m_showFinancialData; }
    bool darkTheme() const { return m_darkTheme; }
    QColor themeColor() const { return m_themeColor; }
    QColor drawnNumbersColor() const { return m_drawnNumbersColor; }
    bool underlinedNumbers() const { return m_underlinedNumbers; }
    QString picturePath() const { return m_picturePath; }
    QStringList partnersLogoPathList() const { return m_partnerLogos; }
    DrawOptions *options() const { return m_options; }
    // The voice whose availability the voice switch shows; the page made by
    // QML uses the system's, tests their own.
    void setVoice(Voice *voice);
    double defaultCardPrice() const { return m_defaultCardPrice; }
    QString defaultPriceText() const;
    QString defaultPriceError() const { return m_defaultPriceError; }
    QString language() const { return m_language; }
    QString logosDirectory() const;

    void setCompanyName(const QString &name);
    void setShowFinancialData(bool on);
    // Also switches the application to dark or light mode.
    void setDarkTheme(bool on);
    // Rebuilds the application's themes from the colour and stores it.
    void setThemeColor(const QColor &color);
    void setDrawnNumbersColor(const QColor &color);
    void setUnderlinedNumbers(bool on);

    // A keystroke in the price field: stores the price when the text reads as
    // a non-negative decimal number ("2", "2.", "2.5", "2,5"); returns whether
    // it stored one. Anything else leaves the stored price as it was and,
    // unless the field is empty, sets defaultPriceError.
    Q_INVOKABLE bool setDefaultPriceText(const QString &text);
    static inline const QString DefaultPriceInvalid = QStringLiteral("Veuillez entrer un prix valide");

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
    // ---- the door's tariffs (« Paramètres › Cartons ») ----
    QVariantList tariffs() const;
    // A tariff from the form: `kind` 0 for cards (`countText` of them), 3 or
    // 6 for a planche. Its problem, "" when it can be saved.
    Q_INVOKABLE QString tariffProblem(const QString &label, int kind, const QString &countText,
                                      const QString &priceText) const;
    // The warning a stake of 20 € or more is saved after, else "".
    Q_INVOKABLE QString tariffWarning(const QString &label, int kind, const QString &countText,
                                      const QString &priceText) const;
    // Adds the tariff when it has no problem; true once stored.
    Q_INVOKABLE bool addTariff(const QString &label, int kind, const QString &countText, const QString &priceText);
    Q_INVOKABLE void removeTariff(int index);
    QString cashFloatText() const;
    // An empty text removes the float; false for a text that is no amount.
    Q_INVOKABLE bool setCashFloatText(const QString &text);

    // Empties the preferences, resets the theme and reads the fallbacks again.
    Q_INVOKABLE bool resetSettings();

signals:
    void companyNameChanged();
    void showFinancialDataChanged();
    void darkThemeChanged();
    void themeColorChanged();
    void drawnNumbersColorChanged();
    void underlinedNumbersChanged();
    void picturePathChanged();
    void partnersLogoPathListChanged();
    void defaultCardPriceChanged();
    void defaultPriceErrorChanged();
    void loadedSettings();
    void tariffsChanged();

private:
    // Stores `value` (unless it is already stored) and tells the view.
    bool setBoolKey(bool &field, bool value, const QString &key, void (Settings::*write)(bool),
                    void (SettingsPageState::*changed)());

    Evening *m_evening = nullptr;
    ThemeManager *m_theme = nullptr;
    DrawOptions *m_options;

    QString m_companyName;
    bool m_showFinancialData = true;
    bool m_darkTheme = false;
    QColor m_themeColor;
    QColor m_drawnNumbersColor;
    bool m_underlinedNumbers = false;
    QString m_picturePath;
    QStringList m_partnerLogos;
    double m_defaultCardPrice = 1.0;
    QString m_defaultPriceError;
    QString m_language = QStringLiteral("fr");
};

} // namespace ferovine
