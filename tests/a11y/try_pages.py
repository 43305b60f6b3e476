import sys, time
import atspi
from probe import dump
def main_window(app):
    return next((w for w in app.windows() if atspi.name_of(w) == "Ferovine"), None)
def body():
    app = atspi.start()
    welcome = atspi.wait_for(lambda: app.root, role="dialog", name="Bienvenue !")
    atspi.press(atspi.wait_for(welcome, role="push button", name="Fermer"))
    time.sleep(1)
    for dest in sys.argv[1:]:
        atspi.press(atspi.wait_for(lambda: main_window(app), role="list item", name=dest))
        time.sleep(3)
        print("=====", dest)
        for w in app.windows():
            print(atspi.describe(w)); dump(w, 1)
        ctrls = [c for w in app.windows() for c in atspi.controls(w)]
        print("contrôles", len(ctrls), "sans nom", len([c for c in ctrls if not atspi.name_of(c)]))
        atspi.press(atspi.wait_for(lambda: main_window(app), role="push button", name="Retour"))
        time.sleep(1.5)
    app.stop()
sys.exit(atspi.main(body))
