// The exchange file of draws, from the page's menu.
#include "ui/editors/editorpagestate.h"

#include "models/error.h"
#include "shell/savefailure.h"

#include <cstdio>

namespace ferovine {

namespace {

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

void EditorPageState::exportDraws(const QUrl &folder)
{
    try {
        const int n = book().writeExport(localPath(folder));
        _showNotification(QStringLiteral("%1 tirages ont été exportés.").arg(n));
    } catch (const Error &e) {
        printLine(QStringLiteral("Erreur lors de l'export: %1").arg(e.message()));
        showFailure(notSavedText(EditorTexts::ExportNotSaved, e));
    }
}

void EditorPageState::importDraws(const QUrl &file)
{
    try {
        // Failure arrives in two ways: a result whose outcome is false carries its own text, while
        // a thrown Error shows a fixed notice and sends its detail to the standard output.
        const DrawsImport result = book().importFile(localPath(file));
        if (!result.outcome) {
            showFailure(result.outcome.error);
            return;
        }
        // An empty file leaves the list alone but is still reported by the notice below.
        if (!result.emptyFile)
            m_list.recordsChanged();
        _showNotification(result.message());
    } catch (const Error &e) {
        printLine(EditorTexts::ImportError + e.message());
        _showNotification(EditorTexts::ImportInvalid);
    }
}

} // namespace ferovine
