import QtQuick
import ".."

// The macro editor's controls: the list of macros, the list of the selected
// macro's events, the record bar, the two right-click menus and the
// insert-key dialog.
Item {
    id: content
    // The dialog: its values, its texts and what its controls do.
    required property var page
    anchors.fill: parent
    property alias listPanel: listPanel
    property alias eventPanel: eventPanel
    property alias recordBar: recordBar
    property alias listMenu: macroListMenu
    property alias eventMenu: eventMenuBox

    MacroListPanel {
        id: listPanel
        page: content.page
    }
    MacroEventPanel {
        id: eventPanel
        page: content.page
    }
    MacroRecordBar {
        id: recordBar
        page: content.page
    }

    EditorMenu {
        id: macroListMenu
        objectName: "macroListMenu"
        entries: [content.page.macroEditorLang[10], content.page.macroEditorLang[11], content.page.macroEditorLang[12]]
        enabledRows: [content.page.currentMacro >= 0,
                      content.page.macroNumberModel.count < content.page.maxMacros, content.page.currentMacro >= 0]
        onChosen: function(index) { content.page.listMenuChosen(index) }
    }
    EditorMenu {
        id: eventMenuBox
        objectName: "eventMenu"
        entries: [content.page.macroEditorLang[10], content.page.macroEditorLang[13], content.page.macroEditorLang[14],
                  content.page.macroEditorLang[15], content.page.macroEditorLang[16], content.page.macroEditorLang[17]]
        onChosen: function(index) { eventPanel.menuChosen(index) }
    }

    MacroInsertKey {
        page: content.page
        onOkClicked: eventPanel.closeInsertKey()
    }
}
