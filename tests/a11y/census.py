"""Counts, page by page, the controls a keyboard or screen reader user meets
and those without a name (a tool for people: prints, asserts nothing).

Controls are those of atspi.CONTROL_ROLES that show, are enabled and take the
focus; the rail's destinations and list rows (list items) are counted apart.
"""
import sys

import atspi


def win(app):
    return lambda: atspi.main_window(app)


def find(app, role, name, **kw):
    return atspi.wait_for(win(app), role=role, name=name, **kw)


def count(label, scope):
    ctrls = atspi.controls(scope)
    unnamed = [atspi.describe(c) for c in ctrls if not atspi.name_of(c)]
    items = [n for n in atspi.walk(scope) if atspi.role_name(n) == "list item"]
    unnamed_items = [n for n in items if not atspi.name_of(n)]
    print(f"{label:28s} contrôles : {len(ctrls):3d}, sans nom : {len(unnamed):2d}"
          f" | éléments de liste : {len(items):3d}, sans nom : {len(unnamed_items)}"
          + (f"  {unnamed}" if unnamed else ""), flush=True)


def settle():
    # Counting only: the tree is read once it has stopped changing.
    import time
    time.sleep(1.5)


def body():
    app = atspi.start()
    try:
        atspi.close_welcome(app)
        settle()
        count("tableau de bord", atspi.main_window(app))

        atspi.press(find(app, "list item", "Gestion des cartons"))
        find(app, "push button", "Retour")
        atspi.press(find(app, "push button", "Créer des cartons"))
        atspi.press(find(app, "push button", "Générer un lot de cartons"))
        batch = find(app, "dialog", "Création d'un lot de carton")
        atspi.fill(atspi.wait_for(batch, role="text", name="Nombre de cartons"), "6")
        atspi.press(atspi.wait_for(batch, role="push button", name="Générer"))
        box = atspi.wait_for(win(app), name="Carton #1", timeout=30,
                          pred=lambda n: atspi.role_name(n) != "list item"
                          and "toggle" in [a.lower() for a in atspi.action_names(n)])
        settle()
        count("cartons (6 cartons)", atspi.main_window(app))
        atspi.press(find(app, "push button", "Créer des cartons"))
        atspi.press(find(app, "push button", "Saisir un carton manuellement"))
        settle()
        count("dialogue carton manuel", find(app, "dialog", "Création manuelle d'un carton"))
        atspi.key("Escape")
        atspi.toggle(box)
        atspi.press(find(app, "push button", "Vente"))
        atspi.press(find(app, "push button", "Marquer le(s) carton(s) vendu(s)"))
        settle()
        count("dialogue de vente", find(app, "dialog", "Vente de 1 carton"))
        atspi.key("Escape")
        atspi.press(find(app, "push button", "Retour"))

        for destination, add, label in (("Gestion des lots", "Ajouter un lot", "lots (1 lot)"),
                                        ("Éditeur de parties", "Ajouter une partie", "parties (1 partie)")):
            atspi.press(find(app, "list item", destination))
            back = find(app, "push button", "Retour")
            atspi.press(find(app, "push button", add))
            settle()
            count(label, atspi.main_window(app))
            atspi.press(back)
            find(app, "push button", "Bilan de la soirée")

        atspi.press(find(app, "list item", "Réglages"))
        back = find(app, "push button", "Retour")
        settle()
        count("réglages", atspi.main_window(app))
        atspi.press(back)

        atspi.press(find(app, "list item", "Tirages"))
        progress = find(app, "dialog", "Partie en cours")
        atspi.press(atspi.wait_for(progress, role="push button", name="Commencer"))
        settle()
        count("page de tirage", atspi.main_window(app))
    finally:
        app.stop()


if __name__ == "__main__":
    sys.exit(atspi.main(body))
