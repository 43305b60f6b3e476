"""The accessibility check of the QML files, on small QML texts: what it must
report and what it must let through."""
import importlib.machinery
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
script = os.path.join(here, "..", "..", "scripts", "check-qml-accessibility")
loader = importlib.machinery.SourceFileLoader("check_qml_accessibility", script)
module_info = importlib.util.spec_from_loader(loader.name, loader)
check = importlib.util.module_from_spec(module_info)
loader.exec_module(check)

# (what the case shows, QML, the (type, missing) expected, in order)
CASES = [
    ("a button that says what its press does", """
Item {
    Button { text: "Générer"; Accessible.onPressAction: clicked(); onClicked: go() }
}""", []),
    ("a button whose press does nothing", """
Item {
    Button {
        text: "Valider"
        onClicked: { validate() }
    }
}""", [("Button", "Accessible.onPressAction")]),
    ("an icon button without a name", """
Item {
    ToolButton {
        Accessible.onPressAction: clicked()
        contentItem: Icon { name: "edit" }
    }
}""", [("ToolButton", "Accessible.name (bouton sans texte)")]),
    ("a check box without its toggle, nested in a delegate's block", """
ListView {
    delegate: Row {
        CheckBox {
            text: "Souligner"
            Accessible.onPressAction: { toggle(); toggled() }
        }
    }
}""", [("CheckBox", "Accessible.onToggleAction")]),
    ("a switch with both actions and a name", """
Item {
    Switch {
        Accessible.name: tile.title
        Accessible.onPressAction: { toggle(); toggled() }
        Accessible.onToggleAction: { toggle(); toggled() }
    }
}""", []),
    ("a checkable button needs its toggle too", """
Item {
    Button { text: "Lot"; checkable: true; Accessible.onPressAction: clicked() }
}""", [("Button", "Accessible.onToggleAction")]),
    ("the nested handler's block does not lend its words to the button", """
Item {
    RoundButton {
        onClicked: { Accessible.onPressAction = 1; var text = "x" }
    }
}""", [("RoundButton", "Accessible.onPressAction, Accessible.name (bouton sans texte)")]),
    ("a field named by its placeholder only", """
Item {
    TextField { placeholderText: "Nom du lot" }
    TextField { placeholderText: "Prix"; Accessible.name: "Prix d'achat (€)" }
}""", [("TextField", "Accessible.name (son libellé visible)")]),
    ("words in comments and strings are not properties", """
Item {
    // Button { text: "x" }
    Label { text: "ComboBox { }" }
    ComboBox {
        /* Accessible.name: "État" */
        model: ["a"]
    }
}""", [("ComboBox", "Accessible.name (son libellé visible)")]),
    ("a button held by a property, and the root of a component named where it is used", """
Button {
    Accessible.onPressAction: clicked()
    property Button confirm: Button { Accessible.onPressAction: clicked() }
}""", [("Button", "Accessible.name (bouton sans texte)")]),
    ("a drop-down list named where it is used, not in its own component", """
ComboBox {
    padding: 6
    ChoiceBox { model: ["Espèces"] }
}""", [("ChoiceBox", "Accessible.name (son libellé visible)")]),
    ("a delegate that only shows an entry", """
ListView {
    delegate: ItemDelegate { Accessible.role: Accessible.ListItem; text: "Partie 1" }
}""", []),
]


def main():
    failures = 0
    for what, qml, expected in CASES:
        got = [(kind, missing) for _, kind, missing in check.problems_in(qml)]
        if got != expected:
            failures += 1
            print(f"ÉCHEC « {what} » : attendu {expected}, obtenu {got}", file=sys.stderr)
    # The check exits non-zero on a folder with a fault, zero on a clean one.
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "Page.qml"), "w", encoding="utf-8") as f:
            f.write('Item {\n    Button { text: "OK" }\n}\n')
        if check.main([folder]) != 1:
            failures += 1
            print("ÉCHEC : un dossier fautif passe", file=sys.stderr)
        with open(os.path.join(folder, "Page.qml"), "w", encoding="utf-8") as f:
            f.write('Item {\n    Button { text: "OK"; Accessible.onPressAction: clicked() }\n}\n')
        if check.main([folder]) != 0:
            failures += 1
            print("ÉCHEC : un dossier correct est refusé", file=sys.stderr)
    print(f"{len(CASES)} cas, {failures} échec(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
