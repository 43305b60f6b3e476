"""A Tab walk of every page opened from the dashboard's rail.

Each page is opened by its destination's accessibility action; Tab is pressed
until the focus comes back to where it started; every control reached must
have a name, and the page's own controls listed below must all be reached.
The page is then left by « Retour ». Fails naming the page.
"""
import sys

import atspi

PAGES = {
    "Réglages": ["Retour", "Nom de l'association", "Modifier la couleur du thème"],
    "Gestion des cartons": ["Retour", "Créer des cartons", "Imprimer", "Vente"],
    "Gestion des lots": ["Retour", "Ajouter un lot", "Supprimer"],
    "Éditeur de parties": ["Retour", "Ajouter une partie", "Exporter ou importer les tirages"],
}


def body():
    atspi.step("premier lancement")
    app = atspi.start()
    atspi.close_welcome(app)
    for page, must_reach in PAGES.items():
        atspi.step(f"tabulation de la page « {page} »")
        atspi.press(atspi.wait_for(lambda: atspi.main_window(app), role="list item", name=page))
        back = atspi.wait_for(lambda: atspi.main_window(app), role="push button", name="Retour")
        atspi.check_tab_walk(app, page, must_reach)
        atspi.press(back)
        atspi.wait_until(lambda: not atspi.find_all(atspi.main_window(app), role="push button", name="Retour"),
                         what="le retour au tableau de bord")
    app.stop()


if __name__ == "__main__":
    sys.exit(atspi.main(body))
