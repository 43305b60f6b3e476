"""Driving Ferovine through the accessibility bus, as a screen reader does.

Controls are found by role and accessible name only, and used through their
accessibility actions, their editable text and key events: never through
screen coordinates. Every wait has a deadline; a failure names the step.
"""
import os
import subprocess
import sys
import time

import pyatspi

DEFAULT_TIMEOUT = 15.0


class StepFailed(Exception):
    pass


_current_step = "démarrage"


def step(name):
    """Names the step that the following calls belong to (for failures)."""
    global _current_step
    _current_step = name
    print(f"--- {name}", flush=True)


def fail(message):
    raise StepFailed(f"étape « {_current_step} » : {message}")


def role_name(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return "?"


def name_of(acc):
    try:
        return acc.name or ""
    except Exception:
        return ""


def states(acc):
    try:
        return acc.getState()
    except Exception:
        return None


def has_state(acc, state):
    s = states(acc)
    return bool(s) and s.contains(state)


def showing(acc):
    return has_state(acc, pyatspi.STATE_SHOWING)


def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:
        return []


def walk(acc, only_showing=True):
    """Every descendant of acc (depth first), skipping hidden branches."""
    stack = list(reversed(children(acc)))
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if only_showing and not showing(node):
            continue
        yield node
        stack.extend(reversed(children(node)))


def describe(acc):
    return f"{role_name(acc)} « {name_of(acc)} »"


class App:
    """The application under test, started by start() on the throw-away home."""

    def __init__(self, proc, root):
        self.proc = proc
        self.root = root

    def windows(self):
        return [w for w in children(self.root) if w is not None]

    def active_window(self):
        for w in self.windows():
            if has_state(w, pyatspi.STATE_ACTIVE):
                return w
        ws = self.windows()
        return ws[0] if ws else None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()


def start(timeout=60.0, args=()):
    app_path = os.environ["FEROVINE_A11Y_APP"]
    proc = subprocess.Popen([app_path, *args])
    deadline = time.time() + timeout
    while time.time() < deadline:
        if proc.poll() is not None:
            fail(f"l'application s'est arrêtée (code {proc.returncode})")
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and name_of(app).lower() == "ferovine" and app.childCount > 0:
                return App(proc, app)
        time.sleep(0.3)
    proc.kill()
    fail("l'application n'apparaît pas sur le bus d'accessibilité")


def find_all(scope, role=None, name=None, pred=None):
    found = []
    for node in walk(scope):
        if role is not None and role_name(node) != role:
            continue
        if name is not None:
            n = name_of(node)
            if callable(name):
                if not name(n):
                    continue
            elif n != name:
                continue
        if pred is not None and not pred(node):
            continue
        found.append(node)
    return found


def wait_for(scope_fn, role=None, name=None, pred=None, timeout=DEFAULT_TIMEOUT, what=None):
    """Waits for a showing control; scope_fn gives the root to search (re-read each try)."""
    deadline = time.time() + timeout
    while True:
        scope = scope_fn() if callable(scope_fn) else scope_fn
        if scope is not None:
            nodes = find_all(scope, role, name, pred)
            if nodes:
                return nodes[0]
        if time.time() > deadline:
            label = what or f"{role or 'contrôle'} « {name if not callable(name) else '…'} »"
            fail(f"introuvable : {label}")
        time.sleep(0.2)


def wait_until(cond, timeout=DEFAULT_TIMEOUT, what="la condition"):
    deadline = time.time() + timeout
    while True:
        value = cond()
        if value:
            return value
        if time.time() > deadline:
            fail(f"délai dépassé en attendant {what}")
        time.sleep(0.2)


def action_names(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(acc, *names):
    """Runs the first of the named accessibility actions the control offers."""
    try:
        action = acc.queryAction()
    except NotImplementedError:
        fail(f"{describe(acc)} n'a aucune action")
    offered = [action.getName(i) for i in range(action.nActions)]
    for wanted in names:
        for i, n in enumerate(offered):
            if n.lower() == wanted.lower():
                if not action.doAction(i):
                    fail(f"l'action « {n} » de {describe(acc)} a échoué")
                return
    fail(f"{describe(acc)} n'offre pas {names} (offre {offered})")


def press(acc):
    do_action(acc, "Press", "press", "click", "activate")


def toggle(acc):
    do_action(acc, "Toggle", "toggle", "Press", "press")


def focus(acc):
    try:
        if acc.queryComponent().grabFocus():
            return
    except NotImplementedError:
        pass
    do_action(acc, "SetFocus", "focus")


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return name_of(acc)


def set_text(acc, value):
    """Replaces a field's text through its editable text."""
    try:
        editable = acc.queryEditableText()
    except NotImplementedError:
        fail(f"{describe(acc)} n'expose pas de texte modifiable")
    if not editable.setTextContents(value):
        fail(f"le texte de {describe(acc)} n'a pas pu être écrit")


# X keysyms of the keys the scripts press.
KEYSYMS = {
    "Return": 0xff0d, "Tab": 0xff09, "Escape": 0xff1b, "space": 0x20, "BackSpace": 0xff08,
    "Up": 0xff52, "Down": 0xff54, "Left": 0xff51, "Right": 0xff53, "Home": 0xff50, "End": 0xff57,
    "Shift_L": 0xffe1, "Control_L": 0xffe3, "F6": 0xffc3,
}


def key(name):
    """Presses and releases one key, by its X keysym name (Return, Tab, Escape...)."""
    pyatspi.Registry.generateKeyboardEvent(KEYSYMS[name], None, pyatspi.KEY_SYM)
    time.sleep(0.08)


MODIFIER_MASKS = {"Shift": 1 << 0, "Control": 1 << 2, "Alt": 1 << 3}


def chord(modifier, name):
    """A key pressed with a modifier held: chord("Shift", "Tab"), chord("Control", "e")."""
    from gi.repository import Atspi
    mask = MODIFIER_MASKS[modifier]
    target = KEYSYMS.get(name, ord(name) if len(name) == 1 else None)
    Atspi.generate_keyboard_event(mask, None, Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        pyatspi.Registry.generateKeyboardEvent(target, None, pyatspi.KEY_SYM)
    finally:
        Atspi.generate_keyboard_event(mask, None, Atspi.KeySynthType.UNLOCKMODIFIERS)
    time.sleep(0.08)


def type_text(text):
    pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
    time.sleep(0.1)


def focused(app):
    """The control that has the keyboard focus: the deepest focused node (a
    focus scope around it, such as the page stack, says it is focused too)."""
    found = None
    for w in app.windows():
        for node in walk(w):
            if has_state(node, pyatspi.STATE_FOCUSED):
                found = node
    return found


def tab_to(app, name, max_steps=60):
    """Presses Tab until the control named `name` has the focus (a page
    scrolls to what takes the focus, even below the window's edge) and returns it."""
    for _ in range(max_steps):
        node = focused(app)
        if node is not None and name_of(node) == name:
            return node
        key("Tab")
        time.sleep(0.1)
    fail(f"« {name} » jamais atteint par Tab")


def main(body):
    """Runs body(), prints the failure with its step and returns the exit code."""
    try:
        body()
    except StepFailed as e:
        print(f"ÉCHEC {e}", file=sys.stderr, flush=True)
        return 1
    print("réussi", flush=True)
    return 0


# Roles a keyboard user acts on: each must have a name and be reached by Tab.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text",
    "password text", "entry", "spin button", "slider", "menu item", "check menu item",
    "radio menu item", "page tab", "link", "switch",
}


def is_control(acc):
    if role_name(acc) not in CONTROL_ROLES:
        return False
    s = states(acc)
    return bool(s) and s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_ENABLED) \
        and s.contains(pyatspi.STATE_FOCUSABLE)


def controls(scope):
    return [n for n in walk(scope) if is_control(n)]


def key_of(acc):
    """Identifies a control across reads of the tree (role, name and place)."""
    path = []
    node = acc
    try:
        while node is not None and role_name(node) not in ("frame", "window", "dialog", "application"):
            path.append(node.getIndexInParent())
            node = node.parent
    except Exception:
        pass
    return (role_name(acc), name_of(acc), tuple(reversed(path)))


# Containers that hold the focus for their children (the page stack): the
# walk starts at the first control after them.
FOCUS_SCOPES = {"layered pane", "page tab", "filler"}


def tab_walk(app, scope_fn, max_steps=250, backwards=False):
    """Presses Tab until the focus comes back to where it started.

    Returns the list of focused controls, in order. scope_fn gives the page or
    dialog whose controls should all be reached."""
    seen = []
    keys = set()
    first = None
    previous = None
    for _ in range(max_steps):
        if backwards:
            chord("Shift", "Tab")
        else:
            key("Tab")
        # The focus event may come late on a busy machine: wait until the
        # focus has left the previous control (a page with one stop keeps it).
        deadline = time.time() + 3
        while True:
            time.sleep(0.1)
            node = focused(app)
            if node is not None and (previous is None or key_of(node) != previous):
                break
            if time.time() > deadline:
                break
        node = wait_until(lambda: focused(app), timeout=5, what="un contrôle qui a le focus")
        if previous is not None and key_of(node) == previous and len(seen) > 1:
            fail(f"la touche Tab reste sur {describe(node)} (le clavier y est pris au piège)")
        previous = key_of(node)
        if role_name(node) in FOCUS_SCOPES and first is None:
            continue  # the page itself, before Tab enters its controls
        k = key_of(node)
        if first is None:
            first = k
        elif k == first:
            return seen
        if k not in keys:
            keys.add(k)
            seen.append(node)
    fail(f"la touche Tab ne revient pas au premier contrôle après {max_steps} appuis")


# ---- steps shared by the scripts ----------------------------------------------

def main_window(app):
    """The organiser's window (not the hall screen)."""
    return next((w for w in app.windows() if name_of(w) == "Ferovine"), None)


def close_welcome(app):
    """First launch: the welcome dialog closed by its « Fermer » action."""
    welcome = wait_for(lambda: app.root, role="dialog", name="Bienvenue !")
    press(wait_for(welcome, role="push button", name="Fermer"))
    wait_until(lambda: not find_all(app.root, role="dialog", name="Bienvenue !"),
               what="la fermeture du dialogue de bienvenue")


def check_tab_walk(app, page, must_reach):
    """A Tab walk of the main window: every stop named, every name of must_reach reached."""
    seen = tab_walk(app, lambda: main_window(app))
    names = [name_of(n) for n in seen]
    unnamed = [describe(n) for n in seen if not name_of(n)]
    if unnamed:
        fail(f"{page} : contrôles sans nom atteints par Tab : {unnamed}")
    missing = [m for m in must_reach if m not in names]
    if missing:
        fail(f"{page} : jamais atteints par Tab : {missing} (atteints : {names})")
    print(f"{page} : {len(seen)} arrêts de tabulation, tous nommés", flush=True)


def check_dialog_walk(app, dialog, label):
    """A Tab walk inside a dialog: every stop named, and every control the
    dialog shows (a focusable, enabled button, field, box...) reached.
    Returns the names of the stops, in order."""
    seen = tab_walk(app, lambda: dialog)
    reached = {key_of(n) for n in seen}
    unnamed = [describe(n) for n in seen if not name_of(n)]
    if unnamed:
        fail(f"{label} : contrôles sans nom atteints par Tab : {unnamed}")
    outside = [describe(n) for n in seen if not is_inside(n, dialog)]
    if outside:
        fail(f"{label} : Tab sort du dialogue vers {outside}")
    never = [describe(c) for c in controls(dialog) if key_of(c) not in reached]
    if never:
        fail(f"{label} : jamais atteints par Tab : {never} (atteints : {[describe(n) for n in seen]})")
    print(f"{label} : {len(seen)} arrêts de tabulation, tous nommés", flush=True)
    return [name_of(n) for n in seen]


def is_inside(acc, scope):
    node = acc
    for _ in range(100):
        if node is None:
            return False
        if node == scope:
            return True
        try:
            node = node.parent
        except Exception:
            return False
    return False


def fill(field, text):
    """Gives a field the focus and types text over what it held, by key events.

    A letter outside ASCII is typed on its own and waited for: the registry
    maps it to a spare key code, which the next such letter would take over
    before the window has read it (« é » came out as « ê »)."""
    focus(field)
    wait_until(lambda: has_state(field, pyatspi.STATE_FOCUSED), what=f"le focus dans « {name_of(field)} »")
    if text_of(field):
        chord("Control", "a")
        key("BackSpace")
        wait_until(lambda: text_of(field) == "", what=f"« {name_of(field)} » vidé")
    typed = ""
    chunks = []
    for ch in text:
        if ord(ch) < 128 and chunks and all(ord(c) < 128 for c in chunks[-1]):
            chunks[-1] += ch
        else:
            chunks.append(ch)
    for chunk in chunks:
        type_text(chunk)
        typed += chunk
        wait_until(lambda: text_of(field) == typed,
                   what=f"« {typed} » dans « {name_of(field)} » (lu : « {text_of(field)} »)")
