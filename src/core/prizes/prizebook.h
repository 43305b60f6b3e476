#pragma once

#include "models/prize.h"
#include "shell/outcome.h"

#include <QList>
#include <QString>
#include <memory>

namespace ferovine {

class Box;
class BoxStore;

using PrizePtr = std::shared_ptr<Prize>;

// Texts of the prize editor: what was not saved, for notSavedText.
namespace PrizeTexts {
inline const QString PrizeNotSaved = QStringLiteral("Le lot n'a pas pu être enregistré");
inline const QString DeletionNotSaved =
    QStringLiteral("La suppression n'a pas pu être enregistrée");
inline const QString NumberField = QStringLiteral("Numéro du lot");
// Shown next to a price field that does not read as a number.
inline const QString PriceInvalid = QStringLiteral("Veuillez entrer un prix valide");
} // namespace PrizeTexts

// The five text fields of the prize form.
struct PrizeForm {
    QString number;
    QString name;
    QString provider;
    QString price;
    QString info;

    bool operator==(const PrizeForm &) const = default;
};

// The prizes of the evening (prizes box, in the box's key order at opening):
// creation, the status, the reading of the form and its save, deletion.
//
// The prizes in memory are the book's own objects: the box is always given
// a copy, and a copy is adopted into memory only once its write has
// returned, so a failed write leaves memory as it was.
//
// Used from one thread. When the prizes box cannot be opened, every write is
// skipped and the prizes live in memory only.
class PrizeBook {
public:
    explicit PrizeBook(BoxStore &store);
    ~PrizeBook();
    PrizeBook(const PrizeBook &) = delete;
    PrizeBook &operator=(const PrizeBook &) = delete;

    // Opens the prizes box and reads its prizes in key order. A box that
    // does not open is left out, silently.
    void open();
    // Closes every open box of the store.
    void close();
    // True while the prizes box is open for writing.
    bool hasBox() const;

    const QList<PrizePtr> &prizes() const { return m_prizes; }

    struct Creation {
        Outcome outcome;
        // The new prize, appended last; null on failure.
        PrizePtr prize;
    };
    // "Nouveau lot": no number, no supplier, price 0, draft.
    Creation createPrize();

    // The form fields loaded from `prize`: the number in digits (empty when
    // it has none) and the price in its short form with a point (0.0, 12.5).
    static PrizeForm formOf(const Prize &prize);
    // The "État" dropdown: in memory only, written by save().
    void setStatus(const PrizePtr &prize, PrizeStatus status);

    struct Saving {
        Outcome outcome;
        // The price field did not read as a number: nothing was taken and
        // nothing was written.
        bool unreadablePrice = false;
        bool saved() const { return outcome.ok() && !unreadablePrice; }
    };
    // Takes the form into `prize` and writes it: a number field that is not
    // a whole number gives no number; an unreadable price stops the save
    // before anything is taken, so the prize in memory stays what the box
    // holds. A whole number the box could not give back exactly
    // is refused before anything is taken. On a failed write the prize in
    // memory is as before.
    Saving save(const PrizePtr &prize, const PrizeForm &form);

    // Deletes the prizes from the box, then from memory. There is no undo.
    Outcome removePrizes(const QList<PrizePtr> &prizes);

private:
    std::shared_ptr<Box> boxForWrite() const;

    BoxStore &m_store;
    bool m_closed = false;
    std::shared_ptr<Box> m_box;
    QList<PrizePtr> m_prizes;
};

} // namespace ferovine
