#pragma once

#include "cardlistmodel.h"
#include "print/cardpdf.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>
#include <optional>

namespace ferovine {

class Box;
class BoxStore;
class Preferences;

// Texts of the cards page used from more than one place.
namespace CardTexts {
inline const QString GridError = QStringLiteral(
    "Erreur : Vérifiez que vous avez saisi 15 numéros valides dans les bonnes colonnes");
inline const QString NumberTaken = QStringLiteral("Erreur : Le numéro de carton existe déjà");
inline const QString CardCreated = QStringLiteral("Carton créé avec succès");
inline const QString NoNewCard = QStringLiteral("Aucun nouveau carton trouvé.");
inline const QString NoMarkedCard = QStringLiteral("Aucun carton sélectionné.");
inline const QString ImportInvalid =
    QStringLiteral("Erreur lors de l'import: format de fichier invalide");
inline const QString DeleteUndone = QStringLiteral("Suppression annulée");
inline const QString NameRequired = QStringLiteral("Veuillez entrer un nom");
inline const QString PriceInvalid = QStringLiteral("Veuillez entrer un prix valide");
inline const QString ManualBatch = QStringLiteral("IMPORT MANUEL");
inline const QString ExportFileName = QStringLiteral("export_cartons_fervoine.json");
} // namespace CardTexts

// The five texts of the sale dialog and of the buyer edit dialog.
struct SaleResult {
    QString name;
    QString phone;
    QString email;
    QString notes;
    QString price; // "," already replaced by "."
};

// The price a sale stores: 0 for an empty text or one that is not a number.
double salePrice(const QString &priceText);

// State of the cards page: the card list and the cards box, the search, the
// marks, the current card, and every action of the page (creation, sale,
// printing, exchange, deletion). Long actions run on workers and report
// progress; the view only binds and forwards the user's answers.
class CardGeneratorPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(bool initialized READ initialized NOTIFY initializedChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int progressValue READ progressValue NOTIFY progressChanged)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY progressChanged)
    Q_PROPERTY(CardListModel *cards READ model CONSTANT)
    Q_PROPERTY(int cardCount READ cardCount NOTIFY cardsChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY cardsChanged)
    Q_PROPERTY(int markedCount READ markedCount NOTIFY marksChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY currentCardChanged)
    Q_PROPERTY(QVariantMap currentCard READ currentCard NOTIFY currentCardChanged)
    Q_PROPERTY(QString companyName READ companyName NOTIFY initializedChanged)
    Q_PROPERTY(QString website READ website CONSTANT)
    // The batch dialog's two fields keep their text while the page is shown.
    Q_PROPERTY(QString batchField READ batchField WRITE setBatchField NOTIFY batchFieldsChanged)
    Q_PROPERTY(QString countField READ countField WRITE setCountField NOTIFY batchFieldsChanged)
    Q_PROPERTY(QString pdfPath READ pdfPath CONSTANT)

public:
    // For QML: the shared preferences and box store; opens when complete.
    explicit CardGeneratorPageState(QObject *parent = nullptr);
    // For tests and tools: explicit stores and documents folder; call start().
    CardGeneratorPageState(Preferences &prefs, BoxStore &store, QString documentsDir,
                           QObject *parent = nullptr);
    ~CardGeneratorPageState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }

    // Opening: the association name, the cards box and its cards, the icon.
    void start();
    // Leaving: waits for running work, then closes every open box.
    Q_INVOKABLE void leave();

    bool initialized() const { return m_initialized; }
    bool busy() const { return m_busy; }
    int progressValue() const { return m_progressValue; }
    int progressTotal() const { return m_progressTotal; }
    CardListModel *model() { return &m_model; }
    int cardCount() const { return int(m_cards.size()); }
    int shownCount() const { return m_model.rowCount(); }
    int markedCount() const { return int(m_marked.size()); }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool hasCurrent() const { return m_current != nullptr; }
    QVariantMap currentCard() const;
    QString companyName() const { return m_companyName; }
    static QString website();
    QString batchField() const { return m_batchField; }
    void setBatchField(const QString &text);
    QString countField() const { return m_countField; }
    void setCountField(const QString &text);
    QString pdfPath() const { return m_pdfPath; }
    // The CLI writes its PDF elsewhere.
    void setPdfPath(const QString &path) { m_pdfPath = path; }

    const QList<CardPtr> &cardList() const { return m_cards; }
    const QList<CardPtr> &markedCards() const { return m_marked; }
    CardPtr current() const { return m_current; }
    bool hasBox() const { return m_box != nullptr; }

    // ---- list, search, marks ----
    Q_INVOKABLE void reload();
    QList<CardPtr> getFilteredCards() const;
    Q_INVOKABLE static QColor getBackgroundColor(const QString &state) { return stateBadgeColor(state); }
    // A tap on a row's check box: current card and toggled mark.
    Q_INVOKABLE void toggleMark(int row);
    // A tap elsewhere on a row: current card only.
    Q_INVOKABLE void selectRow(int row);
    // A tap on the "Tout sélectionner" bar.
    Q_INVOKABLE void tapSelectAll();
    // The QR picture of the current card, made anew, as a data URL ("" on failure).
    Q_INVOKABLE QString currentQrSource() const;

    // ---- creation ----
    // The number the next new card gets: after the highest number and the list size.
    Q_INVOKABLE qint64 nextCardNumber() const;
    // The count field as typed: digits only, at most 10000.
    Q_INVOKABLE static QString clampCount(const QString &text);
    // "Générer": false (dialog stays open) when the count field is empty.
    Q_INVOKABLE bool generateFromDialog();
    // Creates `count` cards on a worker; the page is busy until they are stored.
    Q_INVOKABLE void generateCards(const QString &batch, int count);
    Q_INVOKABLE static bool isValidNumber(int column, const QString &text);
    Q_INVOKABLE static bool validateGridNumbers(const QStringList &cells);
    // "Créer le carton": true when the card was made and the dialog may close.
    Q_INVOKABLE bool createManualCard(const QString &numberText, const QString &batch,
                                      const QStringList &cells);

    // ---- sale ----
    // "Marquer le(s) carton(s) vendu(s)": busy, then the view opens the sale dialog.
    Q_INVOKABLE void startSale();
    Q_INVOKABLE QString saleTitle() const;
    Q_INVOKABLE QString defaultPriceText() const;
    Q_INVOKABLE static QString nameError(const QString &name);
    Q_INVOKABLE static QString priceError(const QString &price);
    // The sale dialog closed: a map of the five texts, or nothing when abandoned.
    Q_INVOKABLE void finishSale(const QVariant &result);
    // Applies a sale to `cards`; false (nothing changes) without a result.
    bool sellCards(const QList<CardPtr> &cards, const std::optional<SaleResult> &result);
    Q_INVOKABLE void cancelSale();
    // The fields of the buyer edit dialog for the current card.
    Q_INVOKABLE QVariantMap buyerFields() const;
    Q_INVOKABLE void editBuyer(const QVariantMap &result);

    // ---- printing ----
    Q_INVOKABLE void printSelected();
    Q_INVOKABLE void printNew();
    Q_INVOKABLE void printAll();

    // ---- exchange and deletion ----
    // Returns the number of cards written; throws Error when the file cannot be written.
    int writeExport(const QString &folder);
    Q_INVOKABLE void exportCards(const QUrl &folder);
    // Returns the number of cards read; throws Error(ImportInvalid) after
    // keeping the cards read before a fault.
    int readImport(const QString &file);
    Q_INVOKABLE void importCards(const QUrl &file);
    Q_INVOKABLE void requestDeleteMarked();
    Q_INVOKABLE void requestDeleteAll();
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void dismissDelete();
    // Returns the undo token of the deletion.
    int _handleDelete(const QList<CardPtr> &cards, bool isAllCards = false);
    Q_INVOKABLE void undoDelete(int token);
    // The notice of the deletion has gone: the deletion is final.
    Q_INVOKABLE void forgetUndo(int token);

signals:
    void initializedChanged();
    void busyChanged();
    void progressChanged();
    void cardsChanged();
    void marksChanged();
    void searchTextChanged();
    void currentCardChanged();
    void batchFieldsChanged();
    // A transient notice; undoToken >= 0 adds the action "Annuler" of a deletion.
    void notify(const QString &message, int duration, int undoToken);
    void saleDialogRequested();
    void deleteConfirmationRequested(const QString &question);
    // A generation or a print ended (ok false when it stopped on a failure).
    void generationFinished(bool ok);
    void printFinished(bool ok);
    // The PDF is written; the view opens it with the desktop's viewer.
    void pdfReady(const QUrl &file);

private:
    enum class PrintAction { Selected, New, All };

    void _showNotification(const QString &message, int duration = 2000, int undoToken = -1);
    void setBusy(bool busy);
    void setProgress(int value, int total);
    void refilter();
    void indexCard(const CardPtr &card);
    void cardsTouched(const QList<CardPtr> &cards);
    void setCurrent(CardPtr card);
    void clearMarks();
    void persist(const QList<CardPtr> &cards);
    void appendCards(const QList<CardPtr> &cards);
    void startPrint(QList<CardPtr> cards, PrintAction action);
    void waitForWorkers();
    std::shared_ptr<Box> boxForWrite();

    Preferences &m_prefs;
    BoxStore &m_store;
    QString m_documentsDir;
    QString m_pdfPath;
    bool m_started = false;
    bool m_left = false;
    bool m_initialized = false;
    bool m_busy = false;
    int m_progressValue = 0;
    int m_progressTotal = 0;
    std::shared_ptr<Box> m_box;
    QList<CardPtr> m_cards;
    QList<CardPtr> m_marked;
    QSet<const LottoCard *> m_markedSet;
    CardPtr m_current;
    QString m_searchText;
    // Per card: the lower-cased searched texts, so a keystroke only scans.
    QHash<const LottoCard *, QString> m_searchIndex;
    CardListModel m_model;
    QString m_companyName;
    QByteArray m_logoImageBytes;
    QString m_batchField;
    QString m_countField;
    QList<CardPtr> m_pendingDelete;
    bool m_pendingDeleteAll = false;
    QHash<int, QList<CardPtr>> m_undo;
    int m_nextUndoToken = 0;
    std::unique_ptr<QTemporaryDir> m_fontDir;
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QFuture<void> m_worker;
};

} // namespace ferovine
