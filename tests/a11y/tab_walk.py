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


def main_window(app):
    return next((w for w in app.windows() if atspi.name_of(w) == "Ferovine"), None)


def body():
    atspi.step("premier lancement")
    app = atspi.start()
    welcome = atspi.wait_for(lambda: app.root, role="dialog", name="Bienvenue !")
    atspi.press(atspi.wait_for(welcome, role="push button", name="Fermer"))
    atspi.wait_until(lambda: not atspi.find_all(app.root, role="dialog", name="Bienvenue !"),
                     what="la fermeture du dialogue de bienvenue")
    for page, must_reach in PAGES.items():
        atspi.step(f"tabulation de la page « {page} »")
        atspi.press(atspi.wait_for(lambda: main_window(app), role="list item", name=page))
        back = atspi.wait_for(lambda: main_window(app), role="push button", name="Retour")
        seen = atspi.tab_walk(app, lambda: main_window(app))
        names = [atspi.name_of(n) for n in seen]
        unnamed = [atspi.describe(n) for n in seen if not atspi.name_of(n)]
        if unnamed:
            atspi.fail(f"contrôles sans nom atteints par Tab : {unnamed}")
        missing = [m for m in must_reach if m not in names]
        if missing:
            atspi.fail(f"jamais atteints par Tab : {missing} (atteints : {names})")
        print(f"{page} : {len(seen)} arrêts de tabulation, tous nommés", flush=True)
        atspi.press(back)
        atspi.wait_until(lambda: not atspi.find_all(main_window(app), role="push button", name="Retour"),
                         what="le retour au tableau de bord")
    app.stop()


if __name__ == "__main__":
    sys.exit(atspi.main(body))
