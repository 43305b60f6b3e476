"""The dashboard and the draw page through the accessibility bus.

First launch: the welcome dialog closed by its « Fermer » action; a Tab walk
of the dashboard that reaches every control and the six destinations of the
rail and the amounts, each with a name; an amount shown when it takes the
focus; Ctrl+3 and « Retour »; « Tirages » opened by its action; a number drawn by
typing it into the keyboard entry and pressing Enter, then read back from the
board (« 17, tiré »), from the last numbers and from the announcement; a Tab walk of the draw page.
Fails naming the step.
"""
import sys
import time

import pyatspi

import atspi

DESTINATIONS = ["Réglages", "Gestion des cartons", "Gestion des lots",
                "Éditeur de parties", "Tirages", "Tutoriels"]


def body():
    atspi.step("premier lancement")
    app = atspi.start()
    atspi.close_welcome(app)

    atspi.step("tabulation du tableau de bord")
    atspi.check_tab_walk(app, "tableau de bord", DESTINATIONS + ["Bilan de la soirée", "A propos",
                                                             "Profit : montant masqué"])

    atspi.step("montants du tableau de bord au clavier")
    profit = atspi.wait_for(lambda: atspi.main_window(app), name=lambda n: n.startswith("Profit : "),
                            what="le montant « Profit »")
    if atspi.name_of(profit) != "Profit : montant masqué":
        atspi.fail(f"le profit se lit sans être demandé : « {atspi.name_of(profit)} »")
    atspi.focus(profit)
    atspi.wait_until(lambda: atspi.name_of(profit).endswith("€"), what="le profit affiché au focus")

    atspi.step("raccourci Ctrl+3 (lots) et retour")
    atspi.chord("Control", "3")
    back = atspi.wait_for(lambda: atspi.main_window(app), role="push button", name="Retour")
    atspi.wait_for(lambda: atspi.main_window(app), role="label", name="Ferovine - éditeur de lots")
    atspi.press(back)
    atspi.wait_until(lambda: not atspi.find_all(atspi.main_window(app), role="push button", name="Retour"),
                     what="le retour au tableau de bord")

    atspi.step("ouverture des tirages")
    atspi.press(atspi.wait_for(lambda: atspi.main_window(app), role="list item", name="Tirages"))
    atspi.wait_for(lambda: atspi.main_window(app), role="push button", name="17")

    atspi.step("tirage au clavier")
    entry = atspi.wait_for(lambda: atspi.main_window(app), role="text", name="N° tiré (clavier)")
    atspi.focus(entry)
    atspi.wait_until(lambda: atspi.has_state(entry, pyatspi.STATE_FOCUSED),
                     what="le focus dans la saisie du numéro")
    atspi.type_text("17")
    atspi.key("Return")
    atspi.wait_for(lambda: atspi.main_window(app), role="push button", name="17, tiré",
                   what="la case « 17, tiré » du tableau")
    atspi.wait_for(lambda: atspi.main_window(app), role="label", name="17",
                   what="le 17 parmi les derniers numéros")
    atspi.wait_for(lambda: atspi.main_window(app), role="notification", name="Numéro 17",
                   what="l'annonce « Numéro 17 »")

    atspi.step("tabulation de la page de tirage")
    atspi.check_tab_walk(app, "page de tirage", ["N° tiré (clavier)", "Écran public (Ctrl+E)",
                                       "Vérifier un carton", "Tirage suivant"])
    app.stop()


if __name__ == "__main__":
    sys.exit(atspi.main(body))
