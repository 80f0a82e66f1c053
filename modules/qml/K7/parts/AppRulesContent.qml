pragma ComponentBehavior: Bound

import QtQuick
import ".."
import "../../theme"

// The programs dialog's controls: the profile's programs, the running
// programs, the name field, Remove and Add, and the line that says why an
// edit was refused.
Item {
    id: content
    // The programs dialog: its lists, its selection and what the buttons do.
    required property var page
    anchors.fill: parent
    property alias nameInput: nameInput

    AppRulesCaption {
        x: 15
        y: 48
        width: 184
        text: content.page.appRulesLang[3]
    }
    NameList {
        objectName: "appRulesPrograms"
        x: 15
        y: 68
        width: 184
        height: 160
        rowPrefix: "appRulesProgram"
        accessibleName: content.page.appRulesLang[3]
        names: content.page.programs
        selected: content.page.selectedProgram
        onPicked: function(index) {
            content.page.appRulesFocus()
            content.page.selectedProgram = index
        }
    }

    AppRulesCaption {
        x: 216
        y: 48
        width: 184
        text: content.page.appRulesLang[4]
    }
    NameList {
        objectName: "appRulesRunning"
        x: 216
        y: 68
        width: 184
        height: 128
        rowPrefix: "appRulesRunning"
        accessibleName: content.page.appRulesLang[4]
        names: content.page.running
        selected: content.page.selectedRunning
        onPicked: function(index) {
            content.page.selectedRunning = index
            nameInput.text = content.page.running[index]
        }
    }
    Rectangle {
        x: 216
        y: 204
        width: 184
        height: 24
        color: Theme.colorGray0
        border.color: nameInput.activeFocus ? Theme.colorOrange : Theme.colorGray1
        TextInput {
            id: nameInput
            objectName: "appRulesNameInput"
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            verticalAlignment: TextInput.AlignVCenter
            maximumLength: 255
            clip: true
            color: Theme.fontColor
            selectionColor: Theme.colorOrange
            selectByMouse: true
            font.family: fontFamily
            font.pixelSize: fontNormalSize
            onTextEdited: content.page.message = ""
            Keys.onReturnPressed: content.page.addProgram()
            Keys.onEnterPressed: content.page.addProgram()
            activeFocusOnTab: true
            Keys.onTabPressed: nameRing.moveFocus(true)
            Keys.onBacktabPressed: nameRing.moveFocus(false)
            Accessible.role: Accessible.EditableText
            Accessible.name: content.page.appRulesLang[5]
            Accessible.focusable: true
        }
        Text {
            anchors.fill: nameInput
            verticalAlignment: Text.AlignVCenter
            visible: nameInput.text === "" && !nameInput.activeFocus
            text: content.page.appRulesLang[5]
            color: Theme.colorGray2
            font.family: fontFamily
            font.pixelSize: fontNormalSize
            elide: Text.ElideRight
        }
        // A click there is for typing: the border shows it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: function(mouse) {
                nameRing.pointerFocus = !nameInput.activeFocus || nameRing.pointerFocus
                mouse.accepted = false
            }
        }
        FocusRing {
            id: nameRing
            focusItem: nameInput
        }
    }

    TextButton {
        objectName: "appRulesRemoveButton"
        x: 15
        y: 244
        text: content.page.appRulesLang[2]
        onClicked: content.page.removeProgram()
    }
    Text {
        objectName: "appRulesMessage"
        x: 15 + 64 + 12
        y: 240
        width: 415 - 2 * (15 + 64 + 12)
        height: 32
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        text: content.page.message !== "" ? content.page.message
                                            : content.page.available ? "" : content.page.appRulesLang[8]
        color: content.page.message !== "" ? Theme.colorUnsaved : Theme.colorGray2
        font.family: fontFamily
        font.pixelSize: fontMinSize + 1
        elide: Text.ElideRight
    }
    TextButton {
        objectName: "appRulesAddButton"
        x: 415 - 16 - 64
        y: 244
        text: content.page.appRulesLang[1]
        onClicked: content.page.addProgram()
    }
}
