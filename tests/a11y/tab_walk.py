"""A Tab walk of every page opened from the dashboard's rail, and of every dialog.

Each page is opened by its destination's accessibility action; Tab is pressed
until the focus comes back to where it started; every control reached must
have a name, and the page's own controls listed below must all be reached.
The page is then left by « Retour ». Each dialog is walked the same way, and
there every control it shows must be reached, none outside it. Then the pages
are filled (six cards, a prize, a game) and walked again with their
forms and their dialogs (sale, quick sale, unsaved changes, the settings'
resets), and the draw
page's dialogs are walked (the scanner over the checker). Fails naming the page or dialog.
"""
import sys

import atspi

PAGES = {
    "Réglages": ["Retour", "Nom de l'association", "Modifier la couleur du thème"],
    "Gestion des cartons": ["Retour", "Créer des cartons", "Imprimer", "Vente"],
    "Gestion des lots": ["Retour", "Ajouter un lot", "Supprimer"],
    "Éditeur de parties": ["Retour", "Ajouter une partie", "Exporter ou importer les tirages"],
}


def win(app):
    return lambda: atspi.main_window(app)


def find(app, role, name, **kw):
    return atspi.wait_for(win(app), role=role, name=name, **kw)


def walk_dialog(app, title, close="Escape", how=None, before_close=None):
    """Walks the dialog titled `title` (opened by how()), then closes it by
    Escape or by pressing the button named `close`."""
    if how is not None:
        how()
    dialog = atspi.wait_for(win(app), role="dialog", name=title, what=f"le dialogue « {title} »")
    atspi.step(f"tabulation du dialogue « {title} »")
    atspi.check_dialog_walk(app, dialog, f"dialogue « {title} »")
    if before_close is not None:
        before_close(dialog)
    if close == "Escape":
        # Escape goes to the control that has the focus. A dialog closed over
        # this one hands the focus back once its closing has run (a few tenths
        # of a second, longer on a busy machine): Escape waits for it, as a
        # user's would.
        atspi.wait_until(lambda: atspi.is_inside(atspi.focused(app), dialog),
                         what=f"le focus dans le dialogue « {title} »")
        atspi.key("Escape")
    else:
        atspi.press(atspi.wait_for(dialog, role="push button", name=close))
    atspi.wait_until(lambda: not atspi.find_all(atspi.main_window(app), role="dialog", name=title),
                     what=f"la fermeture du dialogue « {title} »")


def open_page(app, destination):
    atspi.press(find(app, "list item", destination))
    return find(app, "push button", "Retour")


def leave_page(app, back):
    atspi.press(back)
    atspi.wait_until(lambda: not atspi.find_all(atspi.main_window(app), role="push button", name="Retour"),
                     what="le retour au tableau de bord")


def menu(app, button, action):
    return lambda: (atspi.press(find(app, "push button", button)),
                    atspi.press(find(app, "push button", action)))


def dashboard_dialogs(app):
    walk_dialog(app, "Bienvenue !", close="Fermer")
    walk_dialog(app, "À propos", how=lambda: atspi.press(find(app, "push button", "A propos")))
    walk_dialog(app, "Tutoriels vidéo", how=lambda: atspi.press(find(app, "list item", "Tutoriels")))
    walk_dialog(app, "Faire un don", how=lambda: atspi.press(find(app, "push button", "Faire un don")))


def empty_pages(app):
    for page, must_reach in PAGES.items():
        atspi.step(f"tabulation de la page « {page} »")
        back = open_page(app, page)
        atspi.check_tab_walk(app, page, must_reach)
        leave_page(app, back)


def settings_dialogs(app):
    back = open_page(app, "Réglages")
    for question in ("Réinitialiser les données", "Réinitialiser les paramètres"):
        atspi.step(f"Tab jusqu'à « {question} »")
        walk_dialog(app, question, how=lambda q=question: atspi.press(atspi.tab_to(app, q)))
    leave_page(app, back)


def cards(app):
    back = open_page(app, "Gestion des cartons")
    walk_dialog(app, "Création manuelle d'un carton",
                how=menu(app, "Créer des cartons", "Saisir un carton manuellement"))
    walk_dialog(app, "Création d'un lot de carton", close="Générer",
                how=menu(app, "Créer des cartons", "Générer un lot de cartons"),
                before_close=lambda d: atspi.fill(atspi.wait_for(d, role="text", name="Nombre de cartons"), "6"))
    box = atspi.wait_for(win(app), name="Carton #1", timeout=30,
                          pred=lambda n: atspi.role_name(n) != "list item"
                          and "toggle" in [a.lower() for a in atspi.action_names(n)])
    atspi.step("tabulation de la page « Gestion des cartons » remplie")
    atspi.check_tab_walk(app, "cartons", ["Tout sélectionner", "Carton #1", "Rechercher un carton...", "Vente"])
    atspi.toggle(box)
    walk_dialog(app, "Vente de 1 carton", how=menu(app, "Vente", "Marquer le(s) carton(s) vendu(s)"))
    walk_dialog(app, "Vente rapide", close="Fermer", how=menu(app, "Vente", "Vente rapide (Ctrl+Maj+V)"))
    leave_page(app, back)


def prizes(app):
    back = open_page(app, "Gestion des lots")
    atspi.press(find(app, "push button", "Ajouter un lot"))
    atspi.fill(find(app, "text", "Nom du lot"), "Panier")
    atspi.press(find(app, "push button", "Sauvegarder"))
    atspi.step("tabulation de la page « Gestion des lots » remplie")
    atspi.check_tab_walk(app, "lots", ["Tout sélectionner", "Numéro du lot", "Nom du lot", "Fournisseur", "Prix d'achat (€)",
                                       "Informations complémentaires", "État"])
    # A change left unsaved: leaving asks first.
    atspi.fill(find(app, "text", "Fournisseur"), "Épicerie du village")
    walk_dialog(app, "Modifications non enregistrées", close="Ne pas enregistrer",
                how=lambda: atspi.press(back))
    atspi.wait_until(lambda: not atspi.find_all(atspi.main_window(app), role="push button", name="Retour"),
                     what="le retour au tableau de bord")


def games(app):
    back = open_page(app, "Éditeur de parties")
    atspi.press(find(app, "push button", "Ajouter une partie"))
    find(app, "list item", "Partie 1")
    atspi.step("tabulation de la page « Éditeur de parties » remplie")
    atspi.check_tab_walk(app, "parties", ["Tout sélectionner", "Partie 1", "Type de partie", "État", "Remise à zéro des tirages",
                                          "Lots à gagner (texte libre)", "Panier"])
    leave_page(app, back)


def draw_dialogs(app):
    atspi.press(find(app, "list item", "Tirages"))
    walk_dialog(app, "Partie en cours", close="Commencer")
    walk_dialog(app, "Paramètres du tirage", how=menu(app, "Menu", "Options"))
    walk_dialog(app, "Édition de la partie", how=menu(app, "Menu", "Editer les infos de la partie"))
    walk_dialog(app, "Vérification d'un carton", how=lambda: atspi.press(find(app, "push button",
                                                                               "Vérifier un carton")),
                before_close=lambda d: walk_dialog(app, "Scanner un carton", close="Fermer",
                                                   how=lambda: atspi.press(atspi.wait_for(
                                                       d, role="push button", name="Scanner"))))
    # A number drawn: leaving now asks first.
    atspi.fill(find(app, "text", "N° tiré (clavier)"), "17")
    atspi.key("Return")
    find(app, "push button", "17, tiré")
    walk_dialog(app, "Confirmation de sortie", close="Quitter",
                how=lambda: atspi.press(find(app, "push button", "Retour")))
    find(app, "push button", "Bilan de la soirée", what="le tableau de bord")


def body():
    atspi.step("premier lancement")
    app = atspi.start()
    try:
        dashboard_dialogs(app)
        empty_pages(app)
        settings_dialogs(app)
        cards(app)
        prizes(app)
        games(app)
        draw_dialogs(app)
    finally:
        app.stop()


if __name__ == "__main__":
    sys.exit(atspi.main(body))
