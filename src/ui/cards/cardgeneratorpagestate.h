#pragma once

#include "ui/cards/cardlistmodel.h"
#include "cards/cardbook.h"
#include "ui/components/listpagestate.h"
#include "print/cardpdf.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace ferovine {

class Evening;

// State of the cards page over the cards (CardBook): the list of the list
// pages (ListPageState; its rule: the card ticked or unticked becomes
// current, the search keeps applying), the dialogs' fields and answers, the
// busy state and the notices. Long actions run on workers and report
// progress; the view only binds and forwards the user's answers.
class CardGeneratorPageState : public ferovine::ListPageState, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(bool initialized READ initialized NOTIFY initializedChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int progressValue READ progressValue NOTIFY progressChanged)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY progressChanged)
    Q_PROPERTY(CardListModel *cards READ model CONSTANT)
    Q_PROPERTY(int cardCount READ cardCount NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap currentCard READ currentCard NOTIFY currentCardChanged)
    // « Planche 12 · 3/6 » for a current card of a planche, else "".
    Q_PROPERTY(QString currentPlanche READ currentPlanche NOTIFY currentCardChanged)
    Q_PROPERTY(QString companyName READ companyName NOTIFY initializedChanged)
    Q_PROPERTY(QString website READ website CONSTANT)
    // The batch dialog's two fields keep their text while the page is shown.
    Q_PROPERTY(QString batchField READ batchField WRITE setBatchField NOTIFY batchFieldsChanged)
    Q_PROPERTY(QString countField READ countField WRITE setCountField NOTIFY batchFieldsChanged)
    // What the batch dialog makes: cards (0), or planches of 6 or of 3 cards;
    // the count field then counts planches.
    Q_PROPERTY(int batchPlanche READ batchPlanche WRITE setBatchPlanche NOTIFY batchFieldsChanged)
    Q_PROPERTY(QVariantList batchKinds READ batchKinds CONSTANT)
    Q_PROPERTY(QString countLabel READ countLabel NOTIFY batchFieldsChanged)
    Q_PROPERTY(QString countHint READ countHint NOTIFY batchFieldsChanged)
    // The print layout: 2 cards a page, or 6 (a planche of six on one page).
    Q_PROPERTY(bool sixPerPage READ sixPerPage WRITE setSixPerPage NOTIFY printLayoutChanged)
    Q_PROPERTY(QString printLayoutText READ printLayoutText NOTIFY printLayoutChanged)
    Q_PROPERTY(QString pdfPath READ pdfPath CONSTANT)
    // The batch name the manual card dialog proposes.
    Q_PROPERTY(QString manualBatchName READ manualBatchName CONSTANT)

public:
    // For QML: the evening of the engine's application; opens when complete.
    explicit CardGeneratorPageState(QObject *parent = nullptr);
    // For tests and tools: an explicit evening; call start().
    explicit CardGeneratorPageState(Evening &evening, QObject *parent = nullptr);
    ~CardGeneratorPageState() override;

    void classBegin() override;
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
    int cardCount() const { return book().count(); }
    QVariantMap currentCard() const;
    QString currentPlanche() const;
    QString companyName() const { return m_companyName; }
    static QString website();
    static QString manualBatchName();
    QString batchField() const { return m_batchField; }
    void setBatchField(const QString &text);
    QString countField() const { return m_countField; }
    void setCountField(const QString &text);
    // The batch dialog's choices: { size, text }, size 0 for cards.
    static QVariantList batchKinds();
    int batchPlanche() const { return m_batchPlanche; }
    void setBatchPlanche(int size);
    // The most the count field takes: cards, or planches of the chosen size.
    int countLimit() const;
    QString countLabel() const;
    QString countHint() const;
    bool sixPerPage() const { return m_sixPerPage; }
    void setSixPerPage(bool six);
    QString printLayoutText() const;
    QString pdfPath() const { return m_pdfPath; }
    // The CLI writes its PDF elsewhere.
    void setPdfPath(const QString &path) { m_pdfPath = path; }
    // Opens a file or a folder with the desktop's application; false when
    // none could. QDesktopServices::openUrl unless a test gives another.
    using UrlOpener = std::function<bool(const QUrl &)>;
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    const QList<CardPtr> &cardList() const { return book().cards(); }
    CardBook &book() const;
    const QList<CardPtr> &markedCards() const { return m_list.marked(); }
    CardPtr current() const { return m_list.current(); }
    bool hasBox() const { return book().hasBox(); }

    // ---- list ----
    Q_INVOKABLE void reload();
    // The cards the search shows, in list order (every card for an empty search).
    QList<CardPtr> getFilteredCards() const;
    Q_INVOKABLE static QColor getBackgroundColor(const QString &state) { return stateBadgeColor(state); }
    // The QR picture of the current card, made anew, as a data URL ("" on failure).
    Q_INVOKABLE QString currentQrSource() const;

    // ---- creation ----
    // The number the next new card gets (see CardBook::nextCardNumber).
    Q_INVOKABLE qint64 nextCardNumber() const;
    // The count field as typed: digits only, at most `limit`.
    Q_INVOKABLE static QString clampCount(const QString &text, int limit = CardBook::MaxBatch);
    // "Générer": false (dialog stays open) when the count field is empty.
    Q_INVOKABLE bool generateFromDialog();
    // Creates `count` cards on a worker; the page is busy until they are stored.
    Q_INVOKABLE void generateCards(const QString &batch, int count);
    // The same for `planches` planches of `size` (3 or 6) cards.
    Q_INVOKABLE void generatePlanches(const QString &batch, int planches, int size);
    Q_INVOKABLE static bool isValidNumber(int column, const QString &text);
    Q_INVOKABLE static bool validateGridNumbers(const QStringList &cells);
    // "Créer le carton": true when the card was made and the dialog may close.
    Q_INVOKABLE bool createManualCard(const QString &numberText, const QString &batch,
                                      const QStringList &cells);

    // ---- sale ----
    // "Marquer le(s) carton(s) vendu(s)": busy, then the view opens the sale
    // dialog; with no card marked, a notice says so and no dialog opens.
    Q_INVOKABLE void startSale();
    Q_INVOKABLE QString saleTitle() const;
    Q_INVOKABLE QString defaultPriceText() const;
    Q_INVOKABLE static QString nameError(const QString &name);
    // The price field's error: a sale needs a price; a buyer edit may leave
    // it empty to keep the former one.
    Q_INVOKABLE static QString priceError(const QString &price, bool sale);
    // The sale dialog closed: a map of the five texts, or nothing when abandoned.
    Q_INVOKABLE void finishSale(const QVariant &result);
    // Applies a sale to `cards`; false (nothing changes) without a result or
    // when the sale could not be saved (a notice then says why).
    bool sellCards(const QList<CardPtr> &cards, const std::optional<SaleResult> &result);
    Q_INVOKABLE void cancelSale();
    // Cancels the sale of the marked cards; those sold at the door are
    // refunded in the journal, with `wholeSale` every card of their sales.
    Q_INVOKABLE void cancelDoorSale(bool wholeSale);
    // Whether a marked card was sold at the door with other cards: cancelling
    // then asks whether the whole sale is cancelled.
    Q_INVOKABLE bool cancelAsksWholeSale() const;

    // ---- quick sale at the door ----
    // The tariffs of the settings: {label, text} each, « 3 cartons · 8,00 € ».
    Q_INVOKABLE QVariantList doorTariffs() const;
    Q_INVOKABLE static QStringList doorPayments();
    // A card's code read by the scanner at the door: its number when it is a
    // card of the box (the scanner dialog's answer, as on the draw page).
    Q_INVOKABLE QVariantMap doorScannedCode(const QString &text) const;
    // What a quick sale would sell: the tariff of `tariffIndex` (or, for -1,
    // `countText` cards at the default price), the cards of `numbersText`
    // when typed, else the next cards or planche on sale. A map of
    // {numbers, total, shares, error}.
    Q_INVOKABLE QVariantMap doorProposal(int tariffIndex, const QString &countText,
                                         const QString &numbersText) const;
    // Records that sale; true once written (a notice says so), false with
    // the reason in a notice.
    Q_INVOKABLE bool recordDoorSale(int tariffIndex, const QString &countText, const QString &numbersText,
                                    const QString &payment, const QString &buyer);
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
    // Returns the notice of the import (the cards stored, the elements
    // refused); throws Error with the failure when nothing could be stored.
    QString readImport(const QString &file);
    Q_INVOKABLE void importCards(const QUrl &file);
    Q_INVOKABLE void requestDeleteMarked();
    Q_INVOKABLE void requestDeleteAll();
    // Deletes the cards at once (the answer "Oui"). Returns the undo token
    // of the deletion, or -1 when it could not be saved.
    int _handleDelete(const QList<CardPtr> &cards, bool isAllCards = false);
    // "Annuler" of a deletion's notice, and the end of that notice.
    void undoDeletion(int token) override;
    void forgetDeletion(int token) override;

signals:
    void initializedChanged();
    void busyChanged();
    void progressChanged();
    void currentCardChanged();
    void batchFieldsChanged();
    void printLayoutChanged();
    void saleDialogRequested();
    // A generation or a print ended (ok false when it stopped on a failure).
    void generationFinished(bool ok);
    void printFinished(bool ok);
    // The PDF is written: the page has opened it with the desktop's viewer
    // and its notice says where it is.
    void pdfReady(const QUrl &file);

private:
    enum class PrintAction { Selected, New, All };

    void setBusy(bool busy);
    void setProgress(int value, int total);
    void indexCard(const CardPtr &card);
    // The book replaced some cards by changed copies: the marks, the current
    // card, the search entries and the shown rows take the new ones. With
    // `relist`, the shown list is filtered anew (the book's order may differ).
    void followBook(bool relist);
    // The deletion itself: written off, then the notice with its undo.
    bool removeCards(const QList<CardPtr> &cards, bool isAllCards);
    void appendCards(const QList<CardPtr> &cards);
    void startPrint(QList<CardPtr> cards, PrintAction action);
    void startBatch(const BatchPlan &plan);
    // Opens the written PDF and says where it is, with the action that opens its folder.
    void showPdf(const QString &path, const Outcome &marks, const QString &warning = {});
    void waitForWorkers();
    // The door sale of the quick sale's fields; nothing with `error` set.
    std::optional<DoorSale> doorSaleOf(int tariffIndex, const QString &countText, const QString &numbersText,
                                       QString *error) const;

    Evening *m_evening = nullptr;
    QString m_pdfPath;
    UrlOpener m_openUrl;
    bool m_started = false;
    bool m_left = false;
    bool m_initialized = false;
    bool m_busy = false;
    int m_progressValue = 0;
    int m_progressTotal = 0;
    // Per card: its search entry (CardBook::searchEntry), so a keystroke only scans.
    QHash<const LottoCard *, QString> m_searchIndex;
    CardListModel m_model;
    ListController<LottoCard> m_list;
    int m_lastDeletion = -1;
    QString m_companyName;
    QString m_batchField;
    QString m_countField;
    int m_batchPlanche = 0;
    bool m_sixPerPage = false;
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QFuture<void> m_worker;
};

} // namespace ferovine
