#pragma once

#include <QString>
#include <functional>

namespace ferovine {

// The start-up error dialog: a modal dialog titled "Erreur" with the message
// and one button "OK", shown over the first page once the next frame is drawn.
//
// Returns at once. The user interface installs the presenter that actually
// shows the dialog; messages sent before it exists are kept, in order, and
// handed to it when it is installed.
void showErrorDialog(const QString &message);

using ErrorDialogPresenter = std::function<void(const QString &message)>;

// Installs the presenter (an empty function uninstalls it) and hands it the
// messages that were waiting.
void setErrorDialogPresenter(ErrorDialogPresenter presenter);

} // namespace ferovine
