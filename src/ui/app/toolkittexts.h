#pragma once

namespace ferovine {

// Gives the few texts that Qt's own dialogs draw (the buttons of the colour
// and file dialogs) in French: "OK" reads "Valider", "Cancel" "Annuler".
// Needs the application object; installs once.
void installToolkitTexts();

} // namespace ferovine
