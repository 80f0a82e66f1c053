import QtQuick
import ".."

// The question before a reset to the factory settings: the texts come from
// the page, OK and Cancel are handed back to it.
DialogFrame {
    id: resetDialog
    width: 427
    height: 102
    titleHeight: 30
    showClose: false
    property string question: ""
    property string okText: ""
    property string cancelText: ""
    signal okClicked()
    signal cancelClicked()
    onCloseClicked: cancelClicked()

    // The question and the buttons, made when it first opens.
    contentSource: Qt.resolvedUrl("ResetDialogContent.qml")
}
