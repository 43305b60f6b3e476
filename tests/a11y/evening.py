"""A whole evening through the accessibility bus, as a screen reader user runs it.

First launch and the preferences (the association's name); a planche of six
cards generated; cards 1 and 2 sold to one buyer; a prize; two games, the first
a « Quine » played for the prize; on the draw page the options turned on, a
number drawn at random and the first row of card 1 typed number by number into
the keyboard entry; the winner read back from the announcement, from the
winners' dialog and from the checker (card 1 claimed, card 2 refused); the
next game started, the first one's winner read back from the list of games;
the evening's report written and its files found in the documents folder.

Every control is found by its role and accessible name and used through its
accessibility actions, its text and key events; what the window says is read
back from the tree. Fails naming the step.
"""
import glob
import os
import re
import sys

import pyatspi

import atspi

ASSOCIATION = "Comité des fêtes de Ferovine"
BUYER = "Jeanne Martin"
PRIZE = "Panier garni"


def win(app):
    return lambda: atspi.main_window(app)


def find(app, role, name, **kw):
    return atspi.wait_for(win(app), role=role, name=name, **kw)


def dialog(app, title):
    return atspi.wait_for(win(app), role="dialog", name=title, what=f"le dialogue « {title} »")


def gone(app, role, name, what):
    atspi.wait_until(lambda: not atspi.find_all(atspi.main_window(app), role=role, name=name), what=what)


def labels(scope):
    return [atspi.name_of(n) for n in atspi.find_all(scope, role="label")]


def type_into(app, field, text):
    atspi.fill(field, text)


def open_page(app, destination, title):
    atspi.press(find(app, "list item", destination))
    find(app, "label", title, what=f"la page « {title} »")


def back_to_dashboard(app):
    atspi.press(find(app, "push button", "Retour"))
    find(app, "push button", "Bilan de la soirée", what="le tableau de bord")


def menu_action(app, menu, action):
    """Opens a floating menu by its action and presses one of its entries."""
    atspi.press(find(app, "push button", menu))
    atspi.press(find(app, "push button", action))


def notice(app, pattern):
    """Waits for a notice (a notification named by its text) that matches pattern."""
    node = atspi.wait_for(lambda: app.root, role="notification", name=lambda n: re.search(pattern, n) is not None,
                          what=f"une annonce « {pattern} »")
    return atspi.name_of(node)


def first_launch(app):
    atspi.step("premier lancement : ouvrir les préférences")
    welcome = dialog(app, "Bienvenue !")
    atspi.press(atspi.wait_for(welcome, role="push button", name="Ouvrir les préférences"))
    gone(app, "dialog", "Bienvenue !", "la fermeture du dialogue de bienvenue")
    find(app, "label", "Paramètres", what="la page des paramètres")

    atspi.step("nom de l'association")
    field = find(app, "text", "Nom de l'association")
    type_into(app, field, ASSOCIATION)
    back_to_dashboard(app)


def generate_cards(app):
    atspi.step("lot de cartons : une planche de six")
    open_page(app, "Gestion des cartons", "Ferovine - générateur de cartons")
    menu_action(app, "Créer des cartons", "Générer un lot de cartons")
    batch = dialog(app, "Création d'un lot de carton")
    atspi.toggle(atspi.wait_for(batch, role="radio button", name="Planches de 6 (les 90 numéros)"))
    count = atspi.wait_for(batch, role="text", name=lambda n: n.startswith("Nombre de planches"),
                           what="le champ du nombre de planches")
    type_into(app, atspi.wait_for(batch, role="text", name="Numéro de lot"), "A1")
    type_into(app, count, "1")
    atspi.press(atspi.wait_for(batch, role="push button", name="Générer"))
    gone(app, "dialog", "Création d'un lot de carton", "la fermeture du dialogue de création")
    for n in range(1, 7):
        find(app, "list item", f"Carton #{n}", timeout=30)
    if atspi.find_all(atspi.main_window(app), role="list item", name="Carton #7"):
        atspi.fail("une planche de six a donné plus de six cartons")


def card_rows(app, number):
    """The three rows of a card, read on its face in the cards page."""
    atspi.press(find(app, "list item", f"Carton #{number}"))
    find(app, "label", lambda n: n.endswith(f"Carton # {number}"), what=f"le carton {number} affiché")
    rows = []
    for r in (1, 2, 3):
        line = atspi.name_of(find(app, "label", lambda n, r=r: n.startswith(f"Ligne {r} : ")))
        rows.append([int(v) for v in line.split(" : ", 1)[1].split(", ")])
    if any(len(row) != 5 for row in rows):
        atspi.fail(f"le carton {number} ne se lit pas en trois lignes de cinq numéros : {rows}")
    return rows


def mark_box(app, number):
    """The box that marks card `number` in the list (not the row itself)."""
    return atspi.wait_for(win(app), name=f"Carton #{number}",
                          pred=lambda n: atspi.role_name(n) != "list item"
                          and "toggle" in [a.lower() for a in atspi.action_names(n)],
                          what=f"la case du carton {number}")


def sell_cards(app):
    atspi.step("vente des cartons 1 et 2")
    # The row's box: marked by its toggle action; the sale's title then counts the marks.
    for n in (1, 2):
        atspi.toggle(mark_box(app, n))
    menu_action(app, "Vente", "Marquer le(s) carton(s) vendu(s)")
    sale = dialog(app, "Vente de 2 cartons")
    type_into(app, atspi.wait_for(sale, role="text", name="Nom / prénom *"), BUYER)
    type_into(app, atspi.wait_for(sale, role="text", name="Prix unitaire"), "2")
    atspi.press(atspi.wait_for(sale, role="push button", name="Valider"))
    gone(app, "dialog", "Vente de 2 cartons", "la fermeture du dialogue de vente")
    find(app, "label", f"Acheteur : {BUYER}", what="l'acheteur dans la liste des cartons")
    sold = [n for n in atspi.find_all(atspi.main_window(app), role="label", name=f"Acheteur : {BUYER}")]
    if len(sold) != 2:
        atspi.fail(f"{len(sold)} carton(s) portent l'acheteur au lieu de 2")

    atspi.step("les informations d'un carton vendu")
    # Enter on a row's box opens its card; the buyer's button, below the card's
    # face and out of sight at this size, comes into view when Tab reaches it.
    atspi.tab_to(app, "Carton #1")
    atspi.key("Return")
    find(app, "label", "N° Lot : A1 - Carton # 1", what="le carton 1 ouvert")
    atspi.tab_to(app, "Modifier l'acheteur")
    atspi.key("space")
    edit = dialog(app, "Modifier les informations")
    if atspi.text_of(atspi.wait_for(edit, role="text", name="Nom / prénom *")) != BUYER:
        atspi.fail("le dialogue des informations ne montre pas l'acheteur")
    atspi.check_dialog_walk(app, edit, "dialogue « Modifier les informations »")
    atspi.key("Escape")
    gone(app, "dialog", "Modifier les informations", "la fermeture des informations du carton")


def add_prize(app):
    atspi.step("un lot")
    open_page(app, "Gestion des lots", "Ferovine - éditeur de lots")
    atspi.press(find(app, "push button", "Ajouter un lot"))
    type_into(app, find(app, "text", "Nom du lot"), PRIZE)
    type_into(app, find(app, "text", "Prix d'achat (€)"), "25")
    atspi.press(find(app, "push button", "Sauvegarder"))
    find(app, "list item", PRIZE, what=f"le lot « {PRIZE} » dans la liste")
    back_to_dashboard(app)


def add_games(app):
    atspi.step("une partie : Quine, pour le lot")
    open_page(app, "Éditeur de parties", "Ferovine - éditeur de parties")
    atspi.press(find(app, "push button", "Ajouter une partie"))
    find(app, "list item", "Partie 1")
    kind = find(app, "combo box", "Type de partie")
    atspi.focus(kind)
    atspi.wait_until(lambda: atspi.has_state(kind, pyatspi.STATE_FOCUSED), what="le focus dans le type")
    atspi.key("Home")
    atspi.key("Down")
    atspi.press(find(app, "push button", PRIZE))
    atspi.press(find(app, "push button", "Sauvegarder"))
    atspi.wait_until(lambda: not atspi.find_all(atspi.main_window(app), role="push button", name="Sauvegarder"),
                     what="la partie 1 enregistrée")
    find(app, "label", "Type : Quine", what="le type « Quine » de la partie 1 dans la liste")
    find(app, "label", lambda n: n.startswith(PRIZE + " ("), what="le lot parmi les lots sélectionnés")

    atspi.step("une seconde partie")
    atspi.press(find(app, "push button", "Ajouter une partie"))
    find(app, "list item", "Partie 2")
    back_to_dashboard(app)


def board_drawn(app):
    return sorted(int(atspi.name_of(c).split(",")[0])
                  for c in atspi.find_all(atspi.main_window(app), role="push button",
                                          name=lambda n: n.endswith(", tiré")))


def open_draw(app):
    atspi.step("tirages : la partie en cours")
    open_page(app, "Tirages", "Ferovine - Tirages")
    progress = dialog(app, "Partie en cours")
    atspi.wait_for(progress, name=lambda n: n.startswith("Partie 1, en cours"), what="la partie 1 en cours")
    atspi.press(atspi.wait_for(progress, role="push button", name="Commencer"))
    gone(app, "dialog", "Partie en cours", "la fermeture du dialogue des parties")
    find(app, "label", "Quine", what="le type de la partie en cours")

    atspi.step("options du tirage : tirage aléatoire et annonce des gagnants")
    menu_action(app, "Menu", "Options")
    options = dialog(app, "Paramètres du tirage")
    for title in ("Tirage aléatoire", "Annoncer les gagnants"):
        switch = atspi.wait_for(options, name=title, pred=lambda n: "toggle" in
                                [a.lower() for a in atspi.action_names(n)], what=f"l'option « {title} »")
        if not atspi.has_state(switch, pyatspi.STATE_CHECKED):
            atspi.toggle(switch)
        atspi.wait_until(lambda: atspi.has_state(switch, pyatspi.STATE_CHECKED), what=f"l'option « {title} » cochée")
    atspi.press(atspi.wait_for(options, role="push button", name="Fermer"))
    gone(app, "dialog", "Paramètres du tirage", "la fermeture des options")


def announced(app, pattern):
    return atspi.wait_for(win(app), role="notification", name=lambda n: re.fullmatch(pattern, n) is not None,
                          what=f"l'annonce « {pattern} »")


def draws(app, row):
    atspi.step("tirage aléatoire")
    atspi.press(find(app, "push button", "Tirage aléatoire"))
    said = atspi.name_of(announced(app, r"Numéro \d+(\. .*)?"))
    number = int(re.match(r"Numéro (\d+)", said).group(1))
    if board_drawn(app) != [number]:
        atspi.fail(f"l'annonce dit {number}, le tableau montre {board_drawn(app)} tirés")
    find(app, "label", str(number), what=f"le {number} parmi les derniers numéros")

    atspi.step(f"tirage au clavier de la première ligne du carton 1 : {row}")
    entry = find(app, "text", "N° tiré (clavier)")
    todo = [n for n in row if n != number]
    for i, n in enumerate(todo):
        atspi.focus(entry)
        atspi.wait_until(lambda: atspi.has_state(entry, pyatspi.STATE_FOCUSED), what="le focus dans la saisie")
        atspi.type_text(str(n))
        atspi.key("Return")
        find(app, "push button", f"{n}, tiré", what=f"la case « {n}, tiré »")
        if i < len(todo) - 1:
            announced(app, f"Numéro {n}")
    drawn = board_drawn(app)
    expected = sorted(set(todo) | {number})
    if drawn != expected:
        atspi.fail(f"tirés sur le tableau : {drawn}, attendus : {expected}")

    atspi.step("le gagnant annoncé")
    announced(app, rf"Numéro {todo[-1]}\. Carton gagnant : n° 1")
    winners = dialog(app, "Carton(s) gagnant(s) !")
    lines = labels(winners)
    if not any(re.match(r"Carton: #1\b", l) for l in lines):
        atspi.fail(f"le dialogue des gagnants ne nomme pas le carton 1 : {lines}")
    if any(re.match(r"Carton: #2\b", l) for l in lines):
        atspi.fail(f"le carton 2 est dit gagnant : {lines}")
    atspi.check_dialog_walk(app, winners, "dialogue des gagnants")
    atspi.press(atspi.wait_for(winners, role="push button", name="OK"))
    gone(app, "dialog", "Carton(s) gagnant(s) !", "la fermeture du dialogue des gagnants")


def checker(app, row):
    atspi.step("vérification du carton 1 (réclamé)")
    atspi.press(find(app, "push button", "Vérifier un carton"))
    check = dialog(app, "Vérification d'un carton")
    field = atspi.wait_for(check, role="text", name="Numéro du carton")
    type_into(app, field, "1")
    atspi.wait_for(check, role="label", name="Carton gagnant !", what="le verdict « Carton gagnant ! »")
    line = " : " + ", ".join(f"{n} tiré" for n in sorted(row))
    atspi.wait_for(check, name=lambda n: n.startswith("Ligne ") and n.endswith(line),
                   what=f"la ligne complète « {line} » sur le carton vérifié")

    atspi.step("vérification du carton 2 (refusé)")
    type_into(app, field, "2")
    atspi.wait_for(check, role="label", name="Carton non gagnant", what="le verdict « Carton non gagnant »")
    atspi.press(atspi.wait_for(check, role="push button", name="Fermer"))
    gone(app, "dialog", "Vérification d'un carton", "la fermeture du vérificateur")


def next_game(app):
    atspi.step("partie suivante")
    atspi.press(find(app, "push button", "Partie suivante"))
    progress = dialog(app, "Partie suivante")
    atspi.wait_for(progress, role="label", name=lambda n: re.fullmatch(r"Gagnant\(s\): 1", n) is not None,
                   what="le gagnant de la partie 1 dans la liste des parties")
    atspi.press(atspi.wait_for(progress, role="push button", name="Démarrer la partie"))
    gone(app, "dialog", "Partie suivante", "la fermeture du dialogue des parties")
    find(app, "label", "Carton plein", what="le type de la partie 2")

    atspi.step("retour au tableau de bord")
    atspi.press(find(app, "push button", "Retour"))
    # A draw under way is confirmed first; the new game has none yet.
    atspi.wait_until(lambda: atspi.find_all(atspi.main_window(app), role="dialog", name="Confirmation de sortie")
                     or atspi.find_all(atspi.main_window(app), role="push button", name="Bilan de la soirée"),
                     what="la confirmation de sortie ou le tableau de bord")
    for leave in atspi.find_all(atspi.main_window(app), role="dialog", name="Confirmation de sortie"):
        atspi.press(atspi.wait_for(leave, role="push button", name="Quitter"))
    find(app, "push button", "Bilan de la soirée", what="le tableau de bord")


def report(app):
    atspi.step("bilan de la soirée")
    atspi.press(find(app, "push button", "Bilan de la soirée"))
    said = notice(app, r"bilan_soiree\.pdf")
    documents = os.path.join(os.environ["FEROVINE_A11Y_HOME"], "Documents")
    pdfs = glob.glob(os.path.join(documents, "**", "bilan_soiree.pdf"), recursive=True)
    if not pdfs:
        atspi.fail(f"aucun bilan_soiree.pdf dans {documents} (annonce : « {said} »)")
    folder = os.path.dirname(pdfs[0])
    files = sorted(os.listdir(folder))
    csvs = [f for f in files if f.endswith(".csv")]
    if len(csvs) != 3 or os.path.getsize(pdfs[0]) == 0:
        atspi.fail(f"le dossier du bilan contient {files}")
    def read(name):
        with open(os.path.join(folder, name), encoding="utf-8-sig") as f:
            return f.read()
    if not any(read(f).count(BUYER) == 2 for f in csvs):
        atspi.fail(f"aucun fichier du bilan ne nomme l'acheteur deux fois : {csvs}")
    print(f"bilan : {os.path.relpath(folder, documents)} : {files}", flush=True)


def body():
    atspi.step("démarrage")
    app = atspi.start()
    try:
        first_launch(app)
        generate_cards(app)
        row = card_rows(app, 1)[0]
        sell_cards(app)
        back_to_dashboard(app)
        add_prize(app)
        add_games(app)
        open_draw(app)
        draws(app, row)
        checker(app, row)
        next_game(app)
        report(app)
    finally:
        app.stop()


if __name__ == "__main__":
    sys.exit(atspi.main(body))
