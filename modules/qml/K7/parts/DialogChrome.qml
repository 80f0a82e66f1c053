import QtQuick
import ".."
import "../../theme"

// A dialog's title bar (its title, the close icon and the optional reset
// icon) and the background that takes every press: a press drags the dialog,
// clamped inside the window. Made by DialogFrame when the dialog first opens.
Item {
    id: chrome
    // The DialogFrame.
    required property var frame
    anchors.fill: parent

    // Takes every press that reaches the background: drags the dialog and
    // keeps the press from falling through to the window below.
    MouseArea {
        id: dragArea
        anchors.fill: parent
        property point pressAt
        onPressed: function(mouse) {
            dragArea.pressAt = Qt.point(mouse.x, mouse.y)
            chrome.frame.backgroundPressed()
        }
        onPositionChanged: function(mouse) {
            chrome.frame.x = chrome.frame.clampedX(chrome.frame.x + mouse.x - dragArea.pressAt.x)
            chrome.frame.y = chrome.frame.clampedY(chrome.frame.y + mouse.y - dragArea.pressAt.y)
        }
        onWheel: function(wheel) { wheel.accepted = true }
    }

    Rectangle {
        id: titleBar
        width: parent.width
        height: chrome.frame.titleHeight
        radius: chrome.frame.radius
        color: Theme.colorGray1
        Rectangle {
            // Square lower corners under the rounded upper ones.
            anchors.bottom: parent.bottom
            width: parent.width
            height: chrome.frame.radius
            color: parent.color
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.colorOrange
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: resetIcon.visible ? resetIcon.left : closeIcon.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: chrome.frame.title
            color: Theme.fontColor
            font.family: fontFamily
            font.pixelSize: fontMiddleSize
            font.bold: true
            elide: Text.ElideRight
        }
        IconButton {
            id: resetIcon
            anchors.right: closeIcon.visible ? closeIcon.left : parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: chrome.frame.showReset
            source: Theme.sourceResetBtn
            hoverSource: Theme.sourceResetBtnH
            accessibleName: chrome.frame.resetName
            onClicked: chrome.frame.resetClicked()
        }
        IconButton {
            id: closeIcon
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            visible: chrome.frame.showClose
            source: Theme.sourceCloseBtn
            hoverSource: Theme.sourceCloseBtnH
            actOnPress: chrome.frame.closeOnPress
            accessibleName: chrome.frame.closeName
            onClicked: chrome.frame.closeClicked()
        }
    }
}
