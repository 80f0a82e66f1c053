import QtQuick

// System settings dialog: the system's pointer speed, double-click speed and
// wheel scroll lines, each applied as soon as it changes. The two sliders
// store their knob positions (3 … 337); a position becomes a level 0 … 10.
// The values live in the dialog's properties: a profile switch reads and
// applies them whether or not the dialog was ever opened.
DialogFrame {
    id: systemSetting
    width: 416
    height: 312
    title: systemSettingLang[0]
    showReset: true

    property var systemSettingLang: ["System Setting", "Mouse Speed", "Double Click Speed", "Slow", "Fast",
        "Scroll Speed", "Number of Rows", "Scroll one Screen"]
    readonly property var compareValue: [4, 37, 70, 104, 138, 172, 205, 239, 272, 305, 338]

    // The knob positions of the two sliders, the rows a wheel notch scrolls
    // (as typed) and whether it scrolls one screen instead.
    property int speedPosition: 3
    property int doublePosition: 3
    property string rowsText: "3"
    property bool oneScreen: false

    onCloseClicked: {
        systemSettingFocus()
        visible = false
        maskShown = false
    }
    onResetClicked: init(true, true)
    onBackgroundPressed: systemSettingFocus()
    onContentMade: showValues()

    // The first level whose bound lies above the position.
    function levelOf(position) {
        for (var i = 0; i < compareValue.length; ++i) {
            if (position < compareValue[i])
                return i
        }
        return compareValue.length - 1
    }

    function scrollValue() {
        return oneScreen ? 1000 : Math.max(1, parseInt(rowsText) || 1)
    }

    function saveData(isSendData, isStep) {
        ui_View.setData("mouse/mouseRate", speedPosition)
        ui_View.setData("mouse/doubleRate", doublePosition)
        var scroll = scrollValue()
        ui_View.setData("mouse/scrollRate", scroll)
        if (!isSendData)
            return
        var speedLevel = levelOf(speedPosition)
        var doubleLevel = levelOf(doublePosition)
        if (isStep === 0 || isStep === 1)
            ui_View.mouseSetCursorSpeed(speedLevel)
        if (isStep === 0 || isStep === 2)
            ui_View.mouseSetDoubleClickSpeed(doubleLevel)
        if (isStep === 0 || isStep === 3)
            ui_View.mouseSetVerticalScrollLines(scroll)
    }

    function init(isSendData, isRecovery) {
        var speed = parseInt(ui_View.getData("mouse/mouseRate", isRecovery))
        var doubleRate = parseInt(ui_View.getData("mouse/doubleRate", isRecovery))
        var scroll = parseInt(ui_View.getData("mouse/scrollRate", isRecovery))
        if (!isNaN(speed))
            speedPosition = knobPosition(speed)
        if (!isNaN(doubleRate))
            doublePosition = knobPosition(doubleRate)
        if (!isNaN(scroll)) {
            oneScreen = scroll > 100
            if (!oneScreen)
                rowsText = String(Math.max(1, scroll))
        }
        showValues()
        if (isSendData)
            saveData(true, 0)
    }

    // A stored position as far as a slider's knob goes.
    function knobPosition(position) {
        return Math.max(3, Math.min(337, position))
    }

    // The controls show the values (a slider's own moves report back
    // through valueChangeDelay).
    function showValues() {
        if (!ui)
            return
        ui.mouseSpeed.setValue(speedPosition)
        ui.doubleSpeed.setValue(doublePosition)
        ui.screenRadio.isSelect = oneScreen
        ui.rowsRadio.isSelect = !oneScreen
        ui.rowsField.textValue = rowsText
    }

    function systemSettingFocus() {
        if (ui)
            ui.rowsField.closeFocus()
    }

    contentSource: Qt.resolvedUrl("parts/SystemSettingContent.qml")
}
