import QtQuick
import "../theme"
import "FocusRings.js" as FocusRings

// The frame every dialog uses: a title bar with the title, a close icon and an
// optional reset icon; dragging the dialog's background moves it, clamped so
// that it stays inside the window.
//   DialogFrame {
//       id: myDialog; width: 416; height: 312
//       title: myLang[0]; showReset: true
//       onCloseClicked: { visible = false; maskShown = false }
//       onResetClicked: init(true, true)
//       onBackgroundPressed: endEdits()        // a press anywhere on the background
//       contentSource: Qt.resolvedUrl("parts/MyDialogContent.qml")
//   }
// The content file is an Item with `required property var page` (the
// dialog), its controls placed in dialog coordinates (the title bar is the
// top titleHeight pixels); it is made as the dialog opens and goes after it
// closes.
// showCentered() centres it in the window and shows it. A dialog keeps what it
// edits in its own properties and functions; `ui` is its content while made
// (null while closed), and build() makes it at once.
Rectangle {
    id: dialog
    width: 416
    height: 312
    radius: 6
    color: Theme.colorGray0
    border.color: Theme.colorGray1
    visible: false

    property string title: ""
    property int titleHeight: 40
    property bool showClose: true
    property bool showReset: false
    // The close icon acts on the press instead of the click.
    property bool closeOnPress: false

    signal closeClicked()
    signal resetClicked()
    signal backgroundPressed()
    // The content was made (the dialog opens): the dialog shows its values
    // in it. contentGoing: it is about to go (the dialog closed): the dialog
    // keeps what it still needs of it.
    signal contentMade()
    signal contentGoing()

    // Found by the focus ring: Tab stays among the controls inside it.
    readonly property bool isDialogFrame: true
    // The names of the title bar's icons for a screen reader.
    property string closeName: accessibleLang[0]
    property string resetName: accessibleLang[3]
    // Where the keyboard focus was when the dialog opened: it goes back there.
    property Item opener: null

    // What the dialog shows under its title bar. It is made as the dialog
    // opens and goes soon after it closes: most of the window's controls
    // are in dialogs, open one at a time and in many sessions never, and
    // each would otherwise hold its memory for the whole session.
    property url contentSource
    // The content while the dialog is open (null while it is closed).
    // Only build() and dismantle() set it.
    property var ui: null
    property var chrome: null
    // The content made now; a function that reaches into it calls this first
    // when it may run while the dialog is closed. Returns the content.
    function build() {
        if (!dialog.chrome)
            dialog.chrome = dialog.make(Qt.resolvedUrl("parts/DialogChrome.qml"), chromeHolder, { frame: dialog })
        if (!dialog.ui && String(contentSource) !== "") {
            dialog.ui = dialog.make(contentSource, contentHolder, { page: dialog })
            if (dialog.ui)
                dialog.contentMade()
        }
        return dialog.ui
    }
    function make(url, holder, properties) {
        var component = Qt.createComponent(url)
        var made = component.status === Component.Ready ? component.createObject(holder, properties) : null
        if (!made)
            console.warn("a dialog's controls could not be made:", url, component.errorString())
        return made
    }
    // The content and the title bar go. They are deleted once the event
    // being handled is done: the control that closed the dialog may be
    // among them, and its handler may still wait for the mouse (which runs
    // the events meanwhile) before it returns.
    function dismantle() {
        if (dialog.ui) {
            dialog.contentGoing()
            dialog.discard(dialog.ui)
            dialog.ui = null
        }
        if (dialog.chrome) {
            dialog.discard(dialog.chrome)
            dialog.chrome = null
        }
    }
    // Out of the scene at once (a dialog opened again meanwhile shows only
    // its new controls), deleted later.
    function discard(item) {
        item.visible = false
        item.parent = null
        item.destroy()
    }

    // Announced by its title. It takes the focus when it opens (Tab then
    // goes to its first control), and Escape closes it as its close icon does.
    Accessible.role: Accessible.Dialog
    Accessible.name: dialog.title
    Keys.onTabPressed: ring.moveFocusFrom(dialog, true)
    Keys.onBacktabPressed: ring.moveFocusFrom(dialog, false)
    Keys.onEscapePressed: dialog.closeClicked()

    // The item the dialog opens over (where it is declared). A closed dialog
    // leaves the scene: the window would otherwise build and keep the
    // drawing of every hidden item in it. Opening puts it back, above the
    // items and the dialogs already there; closing hands what its drawing
    // held back to the system.
    property Item home: null
    // The size of the area the dialog opens over (the window's before it is known).
    readonly property real homeWidth: home ? home.width : 1024
    readonly property real homeHeight: home ? home.height : 640
    Component.onCompleted: {
        home = parent
        if (!visible)
            parent = null
    }
    onVisibleChanged: {
        if (visible) {
            build()
            if (home && parent !== home)
                parent = home
            takeFocus()
        } else if (!home || home.visible) {
            giveFocusBack()
            // Closed itself, rather than hidden along with the window.
            if (home)
                parent = null
            dismantle()
            ui_View.releaseMemory()
        }
    }

    function takeFocus() {
        var current = dialog.Window.activeFocusItem
        dialog.opener = current && !ring.holds(dialog, current) ? current : null
        // The focus frame goes round the dialog only when the keyboard opened
        // it (the control it came from showed the frame): a dialog opened
        // with the pointer looks as it always did.
        var openerRing = FocusRings.ringOf(dialog.opener)
        ring.pointerFocus = !openerRing || openerRing.pointerFocus
        dialog.forceActiveFocus()
    }

    function giveFocusBack() {
        var back = dialog.opener
        dialog.opener = null
        if (back && back.visible && back.enabled)
            back.forceActiveFocus(Qt.OtherFocusReason)
    }

    function showCentered() {
        var p = dialog.home
        if (p) {
            x = Math.round((p.width - width) / 2)
            y = Math.round((p.height - height) / 2)
        }
        visible = true
    }

    function clampedX(v) {
        return Math.max(0, Math.min(dialog.homeWidth - width, v))
    }
    function clampedY(v) {
        return Math.max(0, Math.min(dialog.homeHeight - height, v))
    }

    // Where the title bar (with the background that drags the dialog) and
    // the content are made: above the dialog's face, under what a page
    // declares in the dialog itself.
    Item {
        id: chromeHolder
        width: dialog.width
        height: dialog.height
    }
    Item {
        id: contentHolder
        objectName: "dialogContent"
        width: dialog.width
        height: dialog.height
    }
    // Draws nothing: it lends the dialog its way of moving the focus.
    FocusRing {
        id: ring
        visible: false
    }
}
