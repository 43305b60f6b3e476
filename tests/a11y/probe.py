"""Prints the accessible tree of the window as it opens (a tool for people)."""
import sys
import time

import atspi


def dump(acc, depth=0, out=sys.stdout):
    for child in atspi.children(acc):
        if child is None or not atspi.showing(child):
            continue
        acts = ",".join(atspi.action_names(child))
        out.write(f"{'  ' * depth}{atspi.describe(child)} [{acts}]\n")
        dump(child, depth + 1, out)


def body():
    app = atspi.start()
    time.sleep(float(sys.argv[1]) if len(sys.argv) > 1 else 4)
    for w in app.windows():
        print(atspi.describe(w))
        dump(w, 1)
    ctrls = [c for w in app.windows() for c in atspi.controls(w)]
    unnamed = [c for c in ctrls if not atspi.name_of(c)]
    print(f"contrôles : {len(ctrls)}, sans nom : {len(unnamed)}")
    app.stop()


sys.exit(atspi.main(body))
