#pragma once

#include "models/game.h"
#include "models/integerrange.h"
#include "models/prize.h"
#include "models/refusedelement.h"
#include "shell/deletionledger.h"
#include "shell/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace ferovine {

class Box;
class BoxStore;

using GamePtr = std::shared_ptr<Game>;
using PrizePtr = std::shared_ptr<Prize>;

// Texts of the game editor used from more than one place.
namespace EditorTexts {
inline const QString ExportFileName = QStringLiteral("export_tirages_fervoine.json");
inline const QString ImportEmpty = QStringLiteral("Le fichier ne contient aucune partie");
inline const QString ImportInvalid =
    QStringLiteral("Erreur lors de l'import: format de fichier invalide");
inline const QString NotAGameList =
    QStringLiteral("Le fichier ne contient pas une liste de parties valide");
inline const QString ImportError = QStringLiteral("Erreur lors de l'import: ");
inline const QString ImportElementError =
    QStringLiteral("Erreur lors de l'import d'une partie: ");
inline const QString TypeRequired =
    QStringLiteral("La partie n'a pas été enregistrée : choisissez son type de partie.");
// What was not saved, for notSavedText.
inline const QString GameNotSaved = QStringLiteral("La partie n'a pas pu être enregistrée");
// The next number would pass the highest game number the box keeps.
inline QString numbersExhaustedText()
{
    return QStringLiteral("Impossible de créer une partie : son numéro dépasserait %1, "
                          "le plus grand numéro de partie possible")
        .arg(IntegerRanges::GameNumber.max);
}
inline const QString DeletionNotSaved =
    QStringLiteral("La suppression n'a pas pu être enregistrée");
inline const QString UndoNotSaved = QStringLiteral("L'annulation n'a pas pu être enregistrée");
inline const QString ImportNotSaved = QStringLiteral("L'import n'a pas pu être enregistré");
inline const QString ExportNotSaved = QStringLiteral("L'export n'a pas pu être enregistré");

// The notice of an import: the games stored and, when some elements were
// refused, the first of them with the reason.
inline QString importedText(int stored, const QList<RefusedElement> &refused = {})
{
    const QString done = stored == 0   ? QStringLiteral("Aucune partie n'a été importée")
                         : stored == 1 ? QStringLiteral("1 partie a été importée")
                                       : QStringLiteral("%1 parties ont été importées").arg(stored);
    if (refused.isEmpty())
        return done;
    return QStringLiteral("%1 ; %2 %3 : %4")
        .arg(done, QString::number(refused.size()),
             refused.size() == 1 ? QStringLiteral("refusée") : QStringLiteral("refusées"),
             refusedElementsText(refused));
}
} // namespace EditorTexts

// What an import of draws added.
struct DrawsImport {
    // The games stored and listed.
    int imported = 0;
    // Elements refused (not a game); their errors also went to the standard output.
    int skipped = 0;
    QList<RefusedElement> refused;
    // The file held an empty list: nothing to do.
    bool emptyFile = false;
    // The write of the games read; on failure nothing was added.
    Outcome outcome;

    // The notice: the failure, the empty file, or the games stored and the first refused.
    QString message() const
    {
        if (!outcome)
            return outcome.error;
        return emptyFile ? EditorTexts::ImportEmpty : EditorTexts::importedText(imported, refused);
    }
};

// The games of the evening (games box) and the prizes they may reference
// (prizes box, read once): numbering, creation, the rules of the game form,
// saving, deletion with undo and the exchange file of draws.
//
// The games in memory are the book's own objects: the box is always given a
// copy, and a copy is adopted into memory only once its write has returned.
// So a failed write leaves memory as it was, and the form may edit a game in
// memory (unsaved) without touching what the box holds.
//
// Used from one thread. When the games box cannot be opened, every write is
// skipped and the games live in memory only.
class GameBook {
public:
    explicit GameBook(BoxStore &store);
    ~GameBook();
    GameBook(const GameBook &) = delete;
    GameBook &operator=(const GameBook &) = delete;

    // Opens the games box and reads its games sorted by number, then reads
    // the prizes once. A box that does not open is left out, silently.
    void open();
    // Closes every open box of the store; pending deletions become final.
    void close();
    // True while the games box is open for writing.
    bool hasBox() const;

    const QList<GamePtr> &games() const { return m_games; }
    const QList<PrizePtr> &prizes() const { return m_prizes; }
    // The prizes, in the prizes' order, whose id `game` references.
    QList<PrizePtr> prizesOf(const Game &game) const;

    // The type dropdown's entries and the states, in their order.
    static QStringList gameTypes();
    static QStringList gameStates();

    // ---- creation ----
    // After the highest number and after the number of games, both counting
    // the games of deletions that can still be undone.
    qint64 nextGameNumber() const;
    struct Creation {
        Outcome outcome;
        // The new game, appended last; null on failure.
        GamePtr game;
    };
    // A draft "Carton plein" game with `prize` as its free-text prize.
    Creation createGame(const QString &prize);

    // ---- the form: edits in memory, written by save() ----
    void setType(const GamePtr &game, const QString &type);
    // True when choosing `state` must first show the information dialog.
    static bool needsDraftNotice(const Game &game, const QString &state);
    // Keeps started and done in step; back to draft empties the drawn numbers.
    void setState(const GamePtr &game, const QString &state);
    void setResetGame(const GamePtr &game, bool reset);
    void setPrize(const GamePtr &game, const QString &prize);
    // Adds or removes a referenced prize; an id is never listed twice.
    void togglePrize(const GamePtr &game, const QString &prizeId);
    // Writes `game` with the form's free-text prize and custom type; a game
    // without a type is refused (TypeRequired). On failure the game in
    // memory is as before the call.
    Outcome save(const GamePtr &game, const QString &prize, const QString &typeManual);

    // ---- deletion and undo ----
    struct Deletion {
        Outcome outcome;
        // The token that undoes it; -1 on failure.
        int token = -1;
        int count = 0;
    };
    // Deletes the games from the box, then from memory.
    Deletion removeGames(const QList<GamePtr> &games);
    // Writes the games of `token` back and lists them again, sorted. On
    // failure they stay deleted and the deletion stays pending. Nothing
    // happens for an unknown or forgotten token.
    Outcome undoDeletion(int token);
    // The deletion can no longer be undone.
    void forgetDeletion(int token);
    bool canUndo(int token) const { return m_deleted.contains(token); }
    int pendingDeletedCount() const { return m_deleted.recordCount(); }

    // ---- draws exchange ----
    // Writes every game into FOLDER/export_tirages_fervoine.json and returns
    // the number written. Throws Error when the file cannot be written.
    int writeExport(const QString &folder) const;
    // Adds the games of an exchange file under new ids, in one write. Throws
    // Error, adding nothing, when the file cannot be read or holds no list.
    // Every element is checked before the write: those that are not games
    // are refused, named in the result and reported on the standard output.
    DrawsImport importFile(const QString &path);

private:
    std::shared_ptr<Box> boxForWrite() const;
    void sortGames();

    BoxStore &m_store;
    bool m_closed = false;
    std::shared_ptr<Box> m_box;
    QList<GamePtr> m_games;
    QList<PrizePtr> m_prizes;
    DeletionLedger<GamePtr> m_deleted;
};

} // namespace ferovine
