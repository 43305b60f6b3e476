// The exchange file of draws: every game of the page as a compact JSON array.
#include "editor.h"

#include "models/error.h"
#include "models/jsonforms.h"
#include "store/box.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace ferovine {

namespace {

// Writes the page's games to a JSON file in a chosen folder and reads such a file back into the
// list. exportDraws and importDraws take the URLs, turn them into paths with localPath, call
// writeExport or readImport, and turn a thrown Error into a line on the standard output. Both
// directions work on m_games, and an import also puts the games in the box when there is one. Bad
// elements are skipped one by one, whereas a file that cannot be opened or whose top level is not
// an array stops the import before m_games changes.
QString localPath(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// Diagnostics of the exchange go to the standard output.
void printLine(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int EditorPageState::writeExport(const QString &folder)
{
    const QString path = folder + QLatin1Char('/') + EditorTexts::ExportFileName;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Impossible d'écrire %1 : %2").arg(path, file.errorString()));
    file.write(toCompactJsonArray(m_games));
    // QSaveFile holds the data apart until commit, so a failed export leaves an earlier file as it
    // was. An error during the write above also surfaces here.
    if (!file.commit())
        throw Error(QStringLiteral("Impossible d'écrire %1 : %2").arg(path, file.errorString()));
    return int(m_games.size());
}

void EditorPageState::exportDraws(const QUrl &folder)
{
    try {
        const int n = writeExport(localPath(folder));
        _showNotification(QStringLiteral("%1 tirages ont été exportés.").arg(n));
    } catch (const Error &e) {
        // No notice: the export simply did not happen.
        printLine(QStringLiteral("Erreur lors de l'export: %1").arg(e.message()));
    }
}

DrawsImport EditorPageState::readImport(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Impossible de lire %1 : %2").arg(path, file.errorString()));
    const nlohmann::ordered_json value = parseJson(file.readAll());
    if (!value.is_array())
        throw Error(EditorTexts::NotAGameList);

    DrawsImport result;
    if (value.empty()) {
        result.emptyFile = true;
        return result;
    }
    for (const nlohmann::ordered_json &element : value) {
        try {
            auto game = std::make_shared<Game>(Game::fromJson(element));
            // Stored before it joins the list: if put throws an Error, the element counts as
            // skipped and m_games does not hold a game the box refused.
            if (std::shared_ptr<Box> box = boxForWrite())
                box->put(BoxKey(game->id), Value(game));
            m_games.append(game);
            ++result.imported;
        } catch (const Error &e) {
            ++result.skipped;
            printLine(EditorTexts::ImportElementError + e.message());
        }
    }
    sortGames();
    showAll();
    return result;
}

void EditorPageState::importDraws(const QUrl &file)
{
    try {
        const DrawsImport result = readImport(localPath(file));
        _showNotification(result.emptyFile
                              ? EditorTexts::ImportEmpty
                              : QStringLiteral("%1 parties ont été importées").arg(result.imported));
    } catch (const Error &e) {
        printLine(EditorTexts::ImportError + e.message());
        _showNotification(EditorTexts::ImportInvalid);
    }
}

} // namespace ferovine
