#pragma once

class QObject;

namespace ferovine {

// Gives the few texts that Qt's own dialogs draw (the buttons of the colour
// and file dialogs) in French: "OK" reads "Valider", "Cancel" "Annuler".
// The texts stay installed while `owner` lives.
void installToolkitTexts(QObject *owner);

} // namespace ferovine
