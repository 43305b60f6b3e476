/*
 * Registers a listener on the store that builds the notice of a cut once, then logs it before
 * showing it.
 */
#include "boxcutnotice.h"

#include "errordialog.h"
#include "startuplog.h"
#include "store/boxcut.h"
#include "store/boxstore.h"

namespace ferovine {

void reportBoxCuts(BoxStore &store)
{
    store.setCutListener([](const BoxCut &cut) {
        const QString text = cutNoticeText(cut);
        logToFile(text);
        showErrorDialog(text);
    });
}

} // namespace ferovine
