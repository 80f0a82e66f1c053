pragma ComponentBehavior: Bound

import QtQuick

// The programs of one profile, opened from the profile manager: when one of
// them comes to the front, the profile becomes current, and when the user
// leaves it, the profile used before comes back. A program is added from the
// running programs or by its name (its executable's file name) and removed
// from the profile's list. The rules live in the native side (appRules).
DialogFrame {
    id: appRulesDialog
    width: 415
    height: 288
    title: appRulesLang[0] + (profileName !== "" ? " — " + profileName : "")

    property var appRulesLang: ["Programs", "Add", "Remove", "Programs of this profile", "Running programs",
        "Program name", "Not a program name", "Cannot be saved", "Program switching is off in this session",
        "%1 — for %2"]
    // The profile whose programs are shown.
    property int profileNo: 0
    property string profileName: ""
    property var programs: []
    property var running: []
    property int selectedProgram: -1
    property int selectedRunning: -1
    // The last refusal shown under the lists, "" for none.
    property string message: ""
    property bool available: true

    // A program was added or removed.
    signal rulesEdited()

    onCloseClicked: {
        visible = false
        appRulesFocus()
    }
    onBackgroundPressed: appRulesFocus()

    function show(number, name) {
        profileNo = number
        profileName = name
        build().nameInput.text = ""
        message = ""
        available = appRules.available()
        refresh()
        showCentered()
    }

    function appRulesFocus() {
        if (ui)
            ui.nameInput.focus = false
    }

    function refresh() {
        programs = appRules.programsOf(profileNo)
        running = appRules.runningPrograms()
        selectedProgram = -1
        selectedRunning = -1
    }

    // Adds the typed name, or else the running program picked.
    function addProgram() {
        var name = ui.nameInput.text.trim()
        if (name === "" && selectedRunning >= 0)
            name = running[selectedRunning]
        var result = appRules.addProgram(profileNo, name)
        if (result !== 0) {
            message = result === 3 ? appRulesLang[7] : appRulesLang[6]
            return
        }
        message = ""
        ui.nameInput.text = ""
        refresh()
        rulesEdited()
    }

    function removeProgram() {
        if (selectedProgram < 0 || selectedProgram >= programs.length)
            return
        if (!appRules.removeProgram(programs[selectedProgram])) {
            message = appRulesLang[7]
            return
        }
        message = ""
        refresh()
        rulesEdited()
    }

    // What the dialog shows, made when it first opens.
    contentSource: Qt.resolvedUrl("parts/AppRulesContent.qml")
}
