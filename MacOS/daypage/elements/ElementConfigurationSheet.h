#pragma once

class Diary;
class ElementConfigurationNode;
class ElementInfo;
class QWidget;

// The sheet that shows a kind's settings ("ElementInfoConfigurationSheetController", a sheet
// view controller that offers the interface below); the day page opens it from a box's title
// bar when the program has it.
class ElementConfigurationSheet {
public:
    virtual ~ElementConfigurationSheet() = default;
    // The kind's settings node, the kind and the diary of the page.
    virtual bool initWithConfiguration(ElementConfigurationNode* configuration, ElementInfo* elementInfo, Diary* diary) = 0;

    // Makes the sheet for the kind and begins it on the window; nothing (logged) when the
    // program has no such sheet.
    static void begin(ElementInfo* elementInfo, Diary* diary, QWidget* window);
};
