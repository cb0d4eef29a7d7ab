#pragma once

#include <QString>

#include <memory>

class Diagram;
class Diary;
class SheetViewController;

// The sheet in which a diagram is made or changed: the diagrams part's sheet view controller
// "NewDiagramSheetController", set up with the diary and the diagram to change, or none for a
// new diagram. Once the sheet has ended, diagram() is the diagram it made or changed; none
// after a new diagram was cancelled. A program without the class offers no such sheet.
class DiagramSheetEditing {
public:
    static inline const QString className = QStringLiteral("NewDiagramSheetController");

    virtual ~DiagramSheetEditing() = default;
    virtual bool initWithDiary(Diary* diary, Diagram* diagram) = 0;
    virtual Diagram* diagram() const = 0;

    // Whether the running program has the sheet.
    static bool isAvailable();
    // A new sheet set up for the diagram (none for a new one); none, logged, when the program
    // has no such sheet or it cannot be set up. The caller owns the sheet.
    static std::unique_ptr<SheetViewController> makeSheet(Diary* diary, Diagram* diagram);
    // What the sheet tells of its diagram.
    static DiagramSheetEditing* of(SheetViewController* sheet);
};
