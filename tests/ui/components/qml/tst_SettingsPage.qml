import QtQuick
import QtTest
import Ferovine

// The settings view drives its state; the rules themselves are tested in C++.
Item {
    width: 1280
    height: 800

    SettingsPage {
        id: page
        anchors.fill: parent
    }

    TestCase {
        name: "SettingsPage"
        when: windowShown

        function state() { return findChild(page, "settingsState") }

        function scrollTo(item) {
            const flick = findChild(page, "settingsScroll").contentItem
            const y = item.mapToItem(flick.contentItem, 0, 0).y
            flick.contentY = Math.max(0, Math.min(y - 200, flick.contentHeight - flick.height))
            wait(50)
        }

        function answer(dialogName, buttonName) {
            const dialog = findChild(page, dialogName)
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, buttonName))
            tryCompare(dialog, "visible", false)
        }

        function test_darkThemeSwitch() {
            const toggle = findChild(page, "darkThemeSwitch")
            scrollTo(toggle)
            verify(!ThemeManager.dark)
            mouseClick(toggle)
            verify(state().darkTheme)
            verify(ThemeManager.dark)
            mouseClick(toggle)
            verify(!ThemeManager.dark)
        }

        // The dialogs belong to a page that is created before it is shown.
        // (Colours are compared as text: the picker hands back HSL colours.)
        function test_colourDialog() {
            const dialog = findChild(page, "colorDialog")
            const modify = findChild(page, "themeColorButton")
            scrollTo(modify)
            mouseClick(modify)
            tryCompare(dialog, "visible", true)
            compare(String(dialog.selectedColor), "#2196f3")
            dialog.selectedColor = "#7fe91e63"
            dialog.reject()
            tryCompare(dialog, "visible", false)
            compare(String(state().themeColor), "#2196f3")

            mouseClick(modify)
            tryCompare(dialog, "visible", true)
            dialog.selectedColor = "#7fe91e63"
            dialog.accept()
            tryCompare(dialog, "visible", false)
            compare(String(state().themeColor), "#7fe91e63")
            compare(String(ThemeManager.primary), "#e91e63")
            state().resetSettings()
        }

        function test_logoFileDialogOpens() {
            const dialog = findChild(page, "logoFileDialog")
            const pick = findChild(page, "pickLogoButton")
            scrollTo(pick)
            mouseClick(pick)
            tryCompare(dialog, "visible", true)
            dialog.reject()
            tryCompare(dialog, "visible", false)
            compare(state().picturePath, "")
        }

        function test_priceFieldTakesADecimalComma() {
            const field = findChild(page, "defaultPriceField")
            scrollTo(field)
            compare(field.text, "1,0")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_Comma)
            keyClick(Qt.Key_5)
            compare(field.text, "3,5")
            compare(state().defaultCardPrice, 3.5)
        }

        function test_refusedPriceSaysWhy() {
            const field = findChild(page, "defaultPriceField")
            scrollTo(field)
            const error = findChild(page, "defaultPriceError")
            verify(!error.visible)
            const stored = state().defaultCardPrice
            const y = field.mapToItem(page, 0, 0).y
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_D)
            keyClick(Qt.Key_E)
            keyClick(Qt.Key_U)
            keyClick(Qt.Key_X)
            compare(field.text, "deux")
            compare(state().defaultCardPrice, stored)
            verify(error.visible)
            compare(error.text, "Veuillez entrer un prix valide")
            compare(field.mapToItem(page, 0, 0).y, y)
            field.selectAll()
            keyClick(Qt.Key_2)
            verify(!error.visible)
            compare(state().defaultCardPrice, 2)
        }

        function test_settingsResetAsksFirst() {
            const name = findChild(page, "companyNameField")
            scrollTo(name)
            name.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(state().companyName, name.text)
            const typed = name.text

            const reset = findChild(page, "resetSettingsButton")
            scrollTo(reset)
            mouseClick(reset)
            answer("resetSettingsDialog", "dialogCancel")
            compare(state().companyName, typed)

            mouseClick(reset)
            answer("resetSettingsDialog", "dialogConfirm")
            compare(state().companyName, "")
            compare(name.text, "")
            compare(findChild(page, "defaultPriceField").text, "1,0")
        }

        function test_dataResetShowsItsNotice() {
            const reset = findChild(page, "resetDataButton")
            const notice = findChild(page, "settingsNotice")
            scrollTo(reset)
            mouseClick(reset)
            answer("resetDataDialog", "dialogCancel")
            verify(!notice.visible)

            mouseClick(reset)
            answer("resetDataDialog", "dialogConfirm")
            tryCompare(notice, "opened", true)
            compare(notice.text, "Les données ont été réinitialisées avec succès")
            compare(notice.duration, 4000)
        }
    }
}
