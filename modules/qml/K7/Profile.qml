pragma ComponentBehavior: Bound

import QtQuick
import "../basic/NameLists.js" as NameLists

// The profile manager behind Config: the named profiles (at most six), each
// with its profile number 0 … 5; entry 0 is the standard profile. Its list
// is also the model of the title-bar profile drop-down, whose choice switches
// the interface to that profile (changeProfile). The names are stored as name
// list 2, each name followed by its number as one digit. Each row also shows
// the programs that bring its profile to the front (edited in appRulesMain).
DialogFrame {
    id: profile
    width: 415
    height: 288
    title: profileLang[0]

    property var profileLang: ["config", "New", "Import", "Delete", "Export", "Standard"]
    property alias profileDataModel0: profileModel
    // The selected entry of the list (not the active profile).
    property int selectIndex: 0
    // The entry being renamed, -1 for none.
    property int editIndex: -1
    readonly property int maxEntries: 6
    // The programs of each profile number, as "a, b" (refreshPrograms()).
    property var programsByProfile: ({})
    // Whether this session can see the program in front.
    property bool programsAvailable: true

    signal changeProfile(int tmpProfileNo)

    onCloseClicked: {
        profileFocus()
        visible = false
        appRulesMain.visible = false
        maskShown = false
        upItem.profileBtn.closeMenu()
    }
    onBackgroundPressed: profileFocus()

    function init() {
        var names = NameLists.namesOf(ui_View.getNameList(2))
        profileModel.clear()
        for (var i = 0; i < names.length; ++i) {
            var text = String(names[i])
            var number = parseInt(text.slice(-1))
            if (text.length === 0 || isNaN(number) || findNumber(number) >= 0)
                continue
            profileModel.append({ textValue: text.slice(0, -1), profileNo: number })
        }
        if (profileModel.count === 0)
            profileModel.append({ textValue: "", profileNo: 0 })
        selectIndex = Math.max(0, findNumber(mainIten.profileNo))
        profileModel.setProperty(0, "textValue", profileLang[5])
        publish()
        programsAvailable = appRules.available()
        refreshPrograms()
    }

    function refreshPrograms() {
        var texts = {}
        for (var i = 0; i < profileModel.count; ++i) {
            var number = profileModel.get(i).profileNo
            var programs = appRules.programsOf(number)
            var text = ""
            for (var k = 0; k < programs.length; ++k)
                text += (k > 0 ? ", " : "") + programs[k]
            texts[number] = text
        }
        programsByProfile = texts
    }

    // The programs dialog for the selected entry.
    function editPrograms() {
        profileFocus()
        if (selectIndex < 0 || selectIndex >= profileModel.count)
            return
        var entry = profileModel.get(selectIndex)
        appRulesMain.show(entry.profileNo, entry.textValue)
    }

    function profileFocus() {
        endRename()
        if (ui)
            ui.menu.visible = false
    }

    // The stored name list: each name followed by its number.
    function publish() {
        var stored = []
        for (var i = 0; i < profileModel.count; ++i)
            stored[i] = profileModel.get(i).textValue + profileModel.get(i).profileNo
        ui_View.updataNameList(2, stored)
    }

    function findName(name) {
        for (var i = 0; i < profileModel.count; ++i) {
            if (profileModel.get(i).textValue === name)
                return i
        }
        return -1
    }

    function findNumber(number) {
        for (var i = 0; i < profileModel.count; ++i) {
            if (profileModel.get(i).profileNo === number)
                return i
        }
        return -1
    }

    function freeName() {
        for (var i = 0; i < 12; ++i) {
            if (findName("profile_" + i) < 0)
                return "profile_" + i
        }
        return ""
    }

    function freeNumber() {
        for (var n = 0; n < maxEntries; ++n) {
            if (findNumber(n) < 0)
                return n
        }
        return -1
    }

    // Appends a new entry, selects it and publishes the names; -1 when full.
    function appendEntry() {
        var name = freeName()
        var number = freeNumber()
        if (profileModel.count >= maxEntries || name === "" || number < 0)
            return -1
        profileModel.append({ textValue: name, profileNo: number })
        selectIndex = profileModel.count - 1
        publish()
        return number
    }

    function newProfile() {
        profileFocus()
        var number = appendEntry()
        if (number >= 0) {
            ui_View.resetProfile(number)
            // A new profile starts without programs.
            appRules.removeProfile(number)
            refreshPrograms()
        }
    }

    function importProfile() {
        profileFocus()
        var number = appendEntry()
        if (number < 0)
            return
        appRules.removeProfile(number)
        refreshPrograms()
        // A cancelled file dialog leaves no entry behind.
        if (!ui_View.loadProfile(number)) {
            profileModel.remove(profileModel.count - 1)
            selectIndex = Math.min(selectIndex, profileModel.count - 1)
            publish()
        }
    }

    // Export always writes the active profile.
    function exportProfile() {
        ui.menu.visible = false
        ui_View.saveProfile(mainIten.profileNo)
    }

    // The standard entry and the entry active in the title bar stay.
    function deleteProfile() {
        ui.menu.visible = false
        var active = upItem.profileBtn.currentSelect
        if (selectIndex <= 0 || selectIndex >= profileModel.count || selectIndex === active)
            return
        // A deleted profile's programs switch to nothing any more.
        appRules.removeProfile(profileModel.get(selectIndex).profileNo)
        profileModel.remove(selectIndex)
        if (selectIndex < active)
            upItem.profileBtn.currentSelect = active - 1
        selectIndex = Math.min(selectIndex, profileModel.count - 1)
        publish()
        refreshPrograms()
    }

    // The list's keys: the arrows select, F2 renames, the menu key (or
    // Shift+F10) opens the entry's menu at its row.
    function listKey(event) {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            endRename()
            ui.menu.visible = false
            selectIndex = Math.max(0, Math.min(profileModel.count - 1, selectIndex + (event.key === Qt.Key_Up ? -1 : 1)))
            ui.listView.positionViewAtIndex(selectIndex, ListView.Contain)
        } else if (event.key === Qt.Key_F2) {
            startRename(selectIndex)
        } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            var menu = ui.menu
            var row = ui.listView.itemAtIndex(selectIndex)
            var p = row ? row.mapToItem(profile, 40, row.height) : Qt.point(ui.listFrame.x + 40, ui.listFrame.y)
            menu.x = Math.min(p.x, profile.width - menu.width - 4)
            menu.y = Math.min(p.y, profile.height - menu.height - 4)
            menu.visible = true
            ui.menuRepeater.itemAt(0).forceActiveFocus(Qt.TabFocusReason)
        } else {
            return
        }
        event.accepted = true
    }

    function closeMenuByKey() {
        ui.menu.visible = false
        ui.listView.forceActiveFocus(Qt.TabFocusReason)
    }

    function startRename(index) {
        endRename()
        editIndex = index
        ui.nameEditor.begin(profileModel.get(index).textValue)
    }

    // Takes the edited name unless it is empty or any entry has it already.
    function endRename() {
        if (editIndex < 0)
            return
        var index = editIndex
        editIndex = -1
        var name = ui.nameEditor.text.trim()
        ui.nameEditor.finish()
        if (name === "" || findName(name) >= 0 || index >= profileModel.count)
            return
        profileModel.setProperty(index, "textValue", name)
        publish()
    }

    ListModel {
        id: profileModel
    }

    // What the manager shows, made when it first opens.
    contentSource: Qt.resolvedUrl("parts/ProfileContent.qml")
}
