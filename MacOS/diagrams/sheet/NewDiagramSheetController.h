#pragma once

#include "DiagramSettings.h"

#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/controls/NotAcceptingEscapeDatePicker.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "MacOS/shell/sheets/SheetViewController.h"
#include "platform/appkit/PopUpButton.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>

#include <functional>
#include <memory>
#include <optional>

class Diagram;
class Diary;

// Makes a new diagram of a diary or edits one: what it shows, as which type of diagram (only
// the types that suit the data are offered), over which period (the whole diary, a year, a
// month, a day or a range of days), whether the period is cut into parts and its title. OK
// stores the choices, with a new diagram inserted into the diary's context first, checks the
// diagram, announces "DiagramChanged" and ends the sheet with 1; Cancel ends it with 0 and
// takes back whatever a refused OK left in the context.
class NewDiagramSheetController : public SheetViewController {
    Q_OBJECT
public:
    // The sheet's return codes.
    static constexpr int okCode = 1;
    static constexpr int cancelCode = 0;

    // No diagram makes a new one of the diary.
    NewDiagramSheetController(Diary* diary, Diagram* diagram, QObject* parent = nullptr);
    // Made by its class name; the diary and the diagram come with initWithDiary.
    Q_INVOKABLE NewDiagramSheetController();
    ~NewDiagramSheetController() override;

    // Before the sheet is shown; false once it was.
    bool initWithDiary(Diary* diary, Diagram* diagram);

    // Begins the sheet on the window; `ended` learns, once the sheet has ended and before it
    // goes, the diagram it made or edited (none after a cancelled new diagram) and the code.
    using Ended = std::function<void(Diagram* diagram, int returnCode)>;
    static NewDiagramSheetController* beginSheet(Diary* diary, Diagram* diagram, QWidget* window, Ended ended = {});

    Diary* diary() const { return m_diary; }
    // The diagram made or edited; none for a new diagram until an OK went through.
    Diagram* diagram() const;

    // Actions of the controls.
    void dataTypeChanged();
    void diagramChanged();
    void periodTypeChanged();
    // The year field's value moves the dates to its year.
    void changeDate();
    void controlTextDidChange();
    // A date the user picked in the date picker.
    void periodDatePicked(const QDate& date);
    void ok();
    void cancel();

    // Brings the controls in line with the choices made.
    void updateControls();
    void updateTypesPopup();
    void updateSeperateByTimeControls();

    appkit::PopUpButton* dataTypePopUpButton() const { return m_dataTypePopUpButton; }
    appkit::PopUpButton* diagramPopUpButton() const { return m_diagramPopUpButton; }
    appkit::PopUpButton* periodTypePopUpButton() const { return m_periodTypePopUpButton; }
    appkit::PopUpButton* seperateByTimeUnitsPopUpButton() const { return m_seperateByTimeUnitsPopUpButton; }
    QCheckBox* seperateByTimeUnitsButton() const { return m_seperateByTimeUnitsButton; }
    NewDiagramWindowNotAcceptingEscapeDatePicker* periodDatePicker() const { return m_periodDatePicker; }
    QSpinBox* periodDateYearTextField() const { return m_periodDateYearTextField; }
    QWidget* periodCustomRangeView() const { return m_periodCustomRangeView; }
    NewDiagramWindowNotAcceptingEscapeDatePicker* periodCustomDatePickerFrom() const { return m_periodCustomDatePickerFrom; }
    NewDiagramWindowNotAcceptingEscapeDatePicker* periodCustomDatePickerTo() const { return m_periodCustomDatePickerTo; }
    QWidget* periodRangeResultView() const { return m_periodRangeResultView; }
    QLabel* periodResultTextField() const { return m_periodResultTextField; }
    QLineEdit* titleTextField() const { return m_titleTextField; }
    AutoWidthButton* okButton() const { return m_okButton; }
    AutoWidthButton* cancelButton() const { return m_cancelButton; }

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void makeControls(QWidget* view);
    void fillPopups();
    void showDiagram();
    void layOut(QWidget* view);
    void updatePeriodControls();
    std::optional<qint64> selectedPeriodType() const;
    // The period the result line shows for the period type; none for types without one.
    std::optional<std::pair<QDate, QDate>> resultPeriod(qint64 periodType) const;
    DiagramSettings chosenSettings() const;
    // What a refused OK left in the context goes again.
    void discardUnacceptedChanges();

    Diary* m_diary = nullptr;
    bool m_awaked = false;
    Diagram* m_diagram = nullptr;
    // The diagram was inserted by an OK that has not gone through yet.
    bool m_insertedByOk = false;
    bool m_accepted = false;
    // The edited diagram as it was before a refused OK changed it.
    std::optional<DiagramSettings> m_settingsBeforeOk;
    QString m_peroidResultStringFormat;
    std::unique_ptr<LayoutManager> m_layoutManager;

    QPointer<QCheckBox> m_seperateByTimeUnitsButton;
    QPointer<appkit::PopUpButton> m_diagramPopUpButton;
    QPointer<appkit::PopUpButton> m_seperateByTimeUnitsPopUpButton;
    QPointer<NewDiagramWindowNotAcceptingEscapeDatePicker> m_periodDatePicker;
    QPointer<appkit::PopUpButton> m_periodTypePopUpButton;
    QPointer<QSpinBox> m_periodDateYearTextField;
    QPointer<QWidget> m_periodCustomRangeView;
    QPointer<NewDiagramWindowNotAcceptingEscapeDatePicker> m_periodCustomDatePickerFrom;
    QPointer<NewDiagramWindowNotAcceptingEscapeDatePicker> m_periodCustomDatePickerTo;
    QPointer<QWidget> m_periodRangeResultView;
    QPointer<QLabel> m_periodResultTextField;
    QPointer<appkit::PopUpButton> m_dataTypePopUpButton;
    QPointer<QLineEdit> m_titleTextField;
    QList<QPointer<QLabel>> m_rowLabels;
    QPointer<AutoWidthButton> m_okButton;
    QPointer<AutoWidthButton> m_cancelButton;
};
