import QtQuick
import Ferovine

// The confirmation asked before every deletion: "Attention", the question,
// "Oui" in red and "Non". Closing it any other way counts as "Non".
//
//   warning.ask("Voulez-vous supprimer ce lot ?")   then   onAnswered: (yes) => ...
ConfirmationDialog {
    property alias question: warning.message

    id: warning
    title: "Attention"
    icon: "warning_amber"
    confirmText: "Oui"
    cancelText: "Non"
    dangerous: true
    preferredWidth: 480
}
