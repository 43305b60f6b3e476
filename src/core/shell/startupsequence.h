#pragma once

#include <QString>
#include <functional>

namespace ferovine {

// The start of the program between initialising the toolkit and starting the
// application root: the log file, the box store with its record adapters, the
// migration of old box files and the main window's preparation, each step
// logged. The steps that touch the platform are given to it, so that tests
// can replace them.
class StartupSequence {
public:
    struct Steps {
        // The documents folder; throws ferovine::Error when there is none.
        std::function<QString()> documentsDir;
        // Points the box store at the folder and registers the four record
        // adapters; throws on failure.
        std::function<void(const QString &documentsDir)> initStore;
        // Renames old box files (defaults to _handleMigration on documentsDir
        // and showError).
        std::function<void()> migrate;
        // Prepares the main window (minimum size, centred, shown maximised
        // and focused once it exists); throws on failure.
        std::function<void()> prepareWindow;
        // Shows the start-up error dialog (defaults to showErrorDialog).
        std::function<void(const QString &message)> showError;
    };

    explicit StartupSequence(Steps steps);

    // Runs the steps in order. Never throws: a failure of the store is logged
    // and the start goes on; any other failure skips the remaining steps, is
    // logged and shown in the error dialog. Returns false in that last case.
    // The caller then starts the application root in every case.
    bool run();

private:
    void runSteps();

    Steps m_steps;
};

} // namespace ferovine
