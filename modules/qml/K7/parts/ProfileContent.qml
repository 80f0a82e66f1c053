pragma ComponentBehavior: Bound

import QtQuick
import ".."
import "../../theme"

// The profile manager's controls: the list of profiles (renamed in place,
// with a right-click menu), the programs button and New / Import.
Item {
    id: content
    // The profile manager: its list, its selection and what the controls do.
    required property var page
    anchors.fill: parent
    property alias listFrame: listFrame
    property alias listView: listView
    property alias nameEditor: nameEditor
    property alias menu: menu
    property alias menuRepeater: menuRepeater

    Rectangle {
        id: listFrame
        x: 15
        y: 54
        width: 384
        height: 180
        color: "#141414"
        border.color: Theme.colorGray1
        clip: true

        ListView {
            id: listView
            objectName: "profileListView"
            anchors.fill: parent
            anchors.margins: 1
            model: content.page.profileDataModel0
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            Keys.onTabPressed: listRing.moveFocus(true)
            Keys.onBacktabPressed: listRing.moveFocus(false)
            Keys.onPressed: function(event) { content.page.listKey(event) }
            Accessible.role: Accessible.List
            Accessible.name: content.page.profileLang[0]
            Accessible.focusable: true
            delegate: Rectangle {
                id: row
                required property int index
                required property string textValue
                required property int profileNo
                readonly property bool selected: index === content.page.selectIndex
                readonly property bool active: index === upItem.profileBtn.currentSelect
                objectName: "profileRow" + index
                width: listView.width
                height: 27
                color: selected ? Theme.colorOrange : rowArea.containsMouse ? "#2a2a2a" : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: row.textValue
                Accessible.description: rowPrograms.text
                Accessible.selectable: true
                Accessible.selected: row.selected
                Accessible.onPressAction: content.page.selectIndex = row.index

                Image {
                    id: rowIcon
                    Accessible.ignored: true
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: Theme.sourceProfileItem
                }
                Text {
                    anchors.left: rowIcon.right
                    anchors.leftMargin: 10
                    anchors.right: rowPrograms.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: content.page.editIndex !== row.index
                    text: row.textValue
                    color: Theme.fontColor
                    font.family: fontFamily
                    font.pixelSize: fontNormalSize
                    elide: Text.ElideRight
                }
                Text {
                    // The programs that bring this profile to the front.
                    id: rowPrograms
                    objectName: "profilePrograms" + row.index
                    anchors.right: activeMark.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, 170)
                    text: content.page.programsByProfile[row.profileNo] || ""
                    color: row.selected ? Theme.fontColor : Theme.colorGray2
                    font.family: fontFamily
                    font.pixelSize: fontMinSize + 1
                    elide: Text.ElideRight
                }
                Rectangle {
                    // The profile the mouse uses now.
                    id: activeMark
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: row.selected ? Theme.fontColor : Theme.colorOrange
                    visible: row.active
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onPressed: function(mouse) {
                        if (content.page.editIndex !== row.index)
                            content.page.endRename()
                        content.page.selectIndex = row.index
                        if (mouse.button === Qt.RightButton) {
                            var p = mapToItem(content, mouse.x, mouse.y)
                            menu.x = Math.min(p.x, content.page.width - menu.width - 4)
                            menu.y = Math.min(p.y, content.page.height - menu.height - 4)
                            menu.visible = true
                        } else {
                            menu.visible = false
                        }
                    }
                    onDoubleClicked: function(mouse) {
                        if (mouse.button === Qt.LeftButton)
                            content.page.startRename(row.index)
                    }
                }
            }
        }

        // The inline name editor, over the row being renamed.
        InlineEditor {
            id: nameEditor
            inputName: "profileNameEditor"
            list: listView
            row: content.page.editIndex
            x: 36
            width: parent.width - 36 - 28
            maximumLength: 16
            accessibleName: content.page.profileLang[0]
            onAccepted: content.page.endRename()
            onCancelled: content.page.editIndex = -1
        }
        FocusRing {
            id: listRing
            focusItem: listView
            outset: 0
        }
    }

    TextButton {
        objectName: "profileProgramsButton"
        x: 15
        y: listFrame.y + listFrame.height + 16
        width: 80
        text: appRulesMain.appRulesLang[0]
        onClicked: content.page.editPrograms()
    }
    Text {
        // Where the program in front cannot be seen (a Wayland session).
        objectName: "profileProgramsOff"
        x: 15 + 80 + 10
        y: listFrame.y + listFrame.height + 10
        width: 415 - 16 - 144 - 12 - x
        height: 36
        visible: !content.page.programsAvailable
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: appRulesMain.appRulesLang[8]
        color: Theme.colorGray2
        font.family: fontFamily
        font.pixelSize: fontMinSize
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: listFrame.y + listFrame.height + 16
        spacing: 16
        TextButton {
            objectName: "profileNewButton"
            text: content.page.profileLang[1]
            onClicked: content.page.newProfile()
        }
        TextButton {
            objectName: "profileImportButton"
            text: content.page.profileLang[2]
            onClicked: content.page.importProfile()
        }
    }

    // The right-click menu of an entry: Delete and Export.
    Rectangle {
        id: menu
        objectName: "profileMenu"
        visible: false
        width: 100
        height: menuColumn.height + 2
        color: Theme.colorGray0
        border.color: Theme.colorGray1
        z: 5
        Column {
            id: menuColumn
            x: 1
            y: 1
            Repeater {
                id: menuRepeater
                model: [content.page.profileLang[3], content.page.profileLang[4]]
                delegate: Rectangle {
                    id: menuEntry
                    required property int index
                    required property string modelData
                    objectName: "profileMenuEntry" + index
                    width: 98
                    height: 24
                    color: menuArea.containsMouse ? Theme.colorOrange : "transparent"
                    function choose() {
                        if (menuEntry.index === 0)
                            content.page.deleteProfile()
                        else
                            content.page.exportProfile()
                    }
                    function keyChoose() {
                        menuEntry.choose()
                        content.page.closeMenuByKey()
                    }
                    activeFocusOnTab: true
                    Keys.onTabPressed: menuRing.moveFocus(true)
                    Keys.onBacktabPressed: menuRing.moveFocus(false)
                    Keys.onDownPressed: menuRepeater.itemAt(1 - menuEntry.index).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onUpPressed: menuRepeater.itemAt(1 - menuEntry.index).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onSpacePressed: menuEntry.keyChoose()
                    Keys.onReturnPressed: menuEntry.keyChoose()
                    Keys.onEnterPressed: menuEntry.keyChoose()
                    Keys.onEscapePressed: content.page.closeMenuByKey()
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: menuEntry.modelData
                    Accessible.focusable: true
                    Accessible.onPressAction: menuEntry.choose()
                    FocusRing {
                        id: menuRing
                        outset: 0
                    }
                    Text {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: menuEntry.modelData
                        color: Theme.fontColor
                        font.family: fontFamily
                        font.pixelSize: fontNormalSize
                    }
                    MouseArea {
                        id: menuArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: menuEntry.choose()
                    }
                }
            }
        }
    }
}
