pragma ComponentBehavior: Bound

import QtQuick
import ".."

// The key-assignment dialog's controls: a scrolled body with one section per
// kind of function, and its scroll position beside it. They show the
// dialog's working copy and report choices back to it.
Item {
    id: content
    // The dialog: its texts, its working copy and what its controls do.
    required property var page
    anchors.fill: parent
    property alias body: body
    property alias mouseSection: mouseSection
    property alias fireSection: fireSection
    property alias comboSection: comboSection
    property alias mediaSection: mediaSection
    property alias macroSection: macroSection
    property alias dpiSection: dpiSection
    property alias windowsSection: windowsSection
    property alias shortcutSection: shortcutSection

    Flickable {
        id: body
        objectName: "keyAssigmentBody"
        x: 0
        y: content.page.titleHeight + 2
        width: content.page.width
        height: 360
        clip: true
        interactive: false
        contentWidth: width
        contentHeight: Math.max(830, sections.y + sections.height + 16)
        boundsBehavior: Flickable.StopAtBounds

        // The wheel scrolls (the body is not dragged: a drag moves the dialog).
        MouseArea {
            width: body.contentWidth
            height: body.contentHeight
            acceptedButtons: Qt.NoButton
            onWheel: function(wheel) {
                var max = Math.max(0, body.contentHeight - body.height)
                body.contentY = Math.max(0, Math.min(max, body.contentY - wheel.angleDelta.y / 120 * 48))
            }
        }

        // The sections, one under the other.
        Item {
            id: sections
            x: 24
            y: 6
            width: 368
            height: shortcutSection.y + shortcutSection.height

            // Mouse function: six options in three columns.
            OptionSection {
                id: mouseSection
                page: content.page
                height: 96
                text: content.page.keyAssigmentLang[1]
                options: content.page.mouseOptions
                optionName: "mouseOption"
            }
            FireSection {
                id: fireSection
                page: content.page
                anchors.top: mouseSection.bottom
                anchors.topMargin: 13
            }
            ComboSection {
                id: comboSection
                page: content.page
                anchors.top: fireSection.bottom
                anchors.topMargin: 13
            }
            GridSection {
                page: content.page
                id: mediaSection
                anchors.top: comboSection.bottom
                anchors.topMargin: 13
                Separator {
                    y: -7
                }
                text: content.page.keyAssigmentLang[15]
                options: content.page.mediaOptions
                gridName: "mediaGrid"
                model: content.page.mediaModel
                z: 3
            }
            KeyMacroSection {
                id: macroSection
                page: content.page
                names: content.page.macroNames
                anchors.top: mediaSection.bottom
                anchors.topMargin: 13
                z: 2
            }
            OptionSection {
                id: dpiSection
                page: content.page
                anchors.top: macroSection.bottom
                anchors.topMargin: 13
                Separator {
                    y: -7
                }
                height: 92
                text: content.page.keyAssigmentLang[21]
                options: content.page.dpiOptions
                optionName: "dpiOption"
            }
            GridSection {
                page: content.page
                id: windowsSection
                anchors.top: dpiSection.bottom
                anchors.topMargin: 13
                Separator {
                    y: -7
                }
                text: content.page.keyAssigmentLang[25]
                options: content.page.windowsOptions
                gridName: "windowsGrid"
                model: content.page.windowsModel
                z: 1
            }
            GridSection {
                page: content.page
                id: shortcutSection
                anchors.top: windowsSection.bottom
                anchors.topMargin: 13
                Separator {
                    y: -7
                }
                text: content.page.keyAssigmentLang[26]
                options: content.page.shortcutOptions
                gridName: "shortcutGrid"
                model: content.page.shortcutModel
            }

            // Recoil-preset switching: kept, but not offered.
            Item {
                id: gunSection
                anchors.top: shortcutSection.bottom
                anchors.topMargin: 13
                Separator {
                    y: -7
                }
                visible: false
                width: 368
                height: 62
                KeySectionTitle {
                    text: content.page.keyAssigmentLang[52]
                }
                Repeater {
                    // No buttons are built while the section is hidden.
                    model: gunSection.visible ? content.page.gunOptions : []
                    OptionRadio {
                        page: content.page
                        required property var modelData
                        required property int index
                        x: 12 + index * 110
                        y: 38
                        option: modelData
                    }
                }
            }
        }
    }

    // The body's scroll position, beside it.
    Item {
        x: 0
        y: body.y
        width: content.page.width - 2
        height: body.height
        ScrollHandle {
            flickable: body
        }
    }
}
