import QtQuick
import "../theme"
import "FocusRings.js" as FocusRings

// The window's one keyboard-focus frame: a red frame in the skin's style
// around the control that has the keyboard focus, drawn where that control's
// FocusRing says (around the ring's parent, `outset` outside it). It is
// shown only while the focus came from the keyboard.
Rectangle {
    id: frame
    objectName: "focusFrame"
    // The ring of the control that has the focus, or null.
    property FocusRing ring: null
    readonly property Item focused: Window.activeFocusItem
    // Where the frame stays while no control shows it (the window's root).
    property Item home: null

    onFocusedChanged: {
        var found = FocusRings.ringOf(focused)
        if (ring && ring !== found)
            ring.pointerFocus = false
        ring = found
    }

    // Moved into the control's parent while shown, so that it moves and
    // clips with the control; the window keeps it otherwise.
    parent: ring ? ring.parent : home
    anchors.fill: parent
    anchors.margins: ring ? -ring.outset : 0
    radius: 3
    color: "transparent"
    border.width: 2
    border.color: Theme.colorRed
    visible: ring !== null && !ring.pointerFocus
    z: 100
    Accessible.ignored: true

    // A control that takes the focus inside a scrolled area (the key
    // dialog's sections) is scrolled into view.
    onVisibleChanged: if (visible && ring) ring.scrollIntoView()
    onRingChanged: if (visible && ring) ring.scrollIntoView()
}
