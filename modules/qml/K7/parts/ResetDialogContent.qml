import QtQuick
import ".."
import "../../theme"

// The reset question's text and its OK and Cancel buttons.
Item {
    id: content
    // The reset dialog: its texts and its two signals.
    required property var page
    anchors.fill: parent

    Text {
        x: 16
        y: 30
        width: parent.width - 32
        height: 36
        verticalAlignment: Text.AlignVCenter
        text: content.page.question
        color: Theme.colorGray3
        font.family: fontFamily
        font.pixelSize: fontNormalSize
        elide: Text.ElideRight
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        spacing: 16
        TextButton {
            objectName: "resetOkButton"
            text: content.page.okText
            onClicked: content.page.okClicked()
        }
        TextButton {
            objectName: "resetCancelButton"
            text: content.page.cancelText
            faceColor: Theme.colorGray1
            onClicked: content.page.cancelClicked()
        }
    }
}
