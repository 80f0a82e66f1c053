import QtQuick
import ".."
import "../../theme"

// The system settings dialog's controls: two sliders, the rows field and its
// two radio buttons. They show the dialog's values and report edits back.
Item {
    id: content
    // The dialog: its values, its texts and what its controls do.
    required property var page
    anchors.fill: parent
    property alias mouseSpeed: mouseSpeed
    property alias doubleSpeed: doubleSpeed
    property alias rowsRadio: rowsRadio
    property alias screenRadio: screenRadio
    property alias rowsField: rowsField

    SectionTitle {
        x: 32
        y: 54
        text: content.page.systemSettingLang[1]
    }
    SliderButton {
        id: mouseSpeed
        objectName: "mouseSpeedSlider"
        readonly property int xPosition: content.page.speedPosition
        x: 32
        y: 82
        width: 352
        // An arrow key moves one level.
        keyStep: 33
        accessibleName: content.page.systemSettingLang[1]
        valueText: String(content.page.levelOf(xPosition))
        onValueChangeDelay: function(tmpValue) {
            content.page.speedPosition = tmpValue
            content.page.saveData(true, 1)
        }
    }
    EndLabel {
        x: 32
        y: 100
        text: content.page.systemSettingLang[3]
    }
    EndLabel {
        x: 384 - width
        y: 100
        text: content.page.systemSettingLang[4]
    }

    SectionTitle {
        x: 32
        y: 130
        text: content.page.systemSettingLang[2]
    }
    SliderButton {
        id: doubleSpeed
        objectName: "doubleSpeedSlider"
        readonly property int xPosition: content.page.doublePosition
        x: 32
        y: 158
        width: 352
        keyStep: 33
        accessibleName: content.page.systemSettingLang[2]
        valueText: String(content.page.levelOf(xPosition))
        onValueChangeDelay: function(tmpValue) {
            content.page.doublePosition = tmpValue
            content.page.saveData(true, 2)
        }
    }
    EndLabel {
        x: 32
        y: 176
        text: content.page.systemSettingLang[3]
    }
    EndLabel {
        x: 384 - width
        y: 176
        text: content.page.systemSettingLang[4]
    }

    Rectangle {
        x: 32
        y: 204
        width: 352
        height: 1
        color: Theme.colorGray1
    }
    SectionTitle {
        x: 32
        y: 214
        text: content.page.systemSettingLang[5]
    }
    RadioButton {
        id: rowsRadio
        objectName: "rowsRadio"
        x: 34
        y: 246
        index: 0
        isSelect: true
        textValue: content.page.systemSettingLang[6]
        onBtnClick: {
            screenRadio.isSelect = false
            content.page.oneScreen = false
            content.page.saveData(true, 3)
        }
    }
    RectInput {
        id: rowsField
        objectName: "rowsField"
        x: rowsRadio.x + rowsRadio.width + 16
        y: rowsRadio.y + (rowsRadio.height - height) / 2
        minValue: 1
        maxValue: 100
        textValue: "3"
        txtInput.maximumLength: 3
        accessibleName: content.page.systemSettingLang[6]
        onInputSignal: mainIten.mainFocus()
        onEndInputSignal: {
            if (!(parseInt(textValue) >= 1))
                textValue = "1"
            content.page.rowsText = textValue
            content.page.saveData(true, 3)
        }
    }
    RadioButton {
        id: screenRadio
        objectName: "screenRadio"
        x: 34
        y: 276
        index: 1
        textValue: content.page.systemSettingLang[7]
        onBtnClick: {
            rowsRadio.isSelect = false
            content.page.oneScreen = true
            content.page.saveData(true, 3)
        }
    }
}
