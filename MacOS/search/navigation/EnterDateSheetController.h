#pragma once

#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/controls/NotAcceptingEscapeDatePicker.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/sheets/ConfirmingSheetController.h"

#include <QPointer>

#include <memory>

class ConfigurationNode;
class Diary;

// The go-to-date sheet: the user types or picks a date, and the main window's sidebar selects
// that day. It opens on the date chosen last time (kept in the node "App"), or on today.
class EnterDateSheetController : public ConfirmingSheetController, public DiaryInitializable {
    Q_OBJECT
public:
    static inline const QString appConfigurationKey = QStringLiteral("App");
    static inline const QString lastSelectedDateKey = QStringLiteral("LastSelectedDate");
    static inline const QString selectDateNotificationName = QStringLiteral("SelectDateInDiaryNotificationName");

    Q_INVOKABLE explicit EnterDateSheetController(QObject* parent = nullptr);
    ~EnterDateSheetController() override;

    bool initWithDiary(Diary* diary) override;

    // The select button: the date is kept, posted and the sheet closes.
    void selectDate() { confirm(); }
    void dispose() override;

    EnterDateSheetNotAcceptingAscapeDatePicker* datePicker() const { return m_datePicker; }
    AutoWidthButton* selectButton() const { return confirmButton(); }
    // The day the picker shows, as a diary date at 00:00.
    QDateTime pickedDate() const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void apply() override;

private:
    Diary* m_diary = nullptr;
    bool m_awaked = false;
    QPointer<EnterDateSheetNotAcceptingAscapeDatePicker> m_datePicker;
    QPointer<AutoWidthTextField> m_descriptionTextField;
    std::unique_ptr<ConfigurationNode> m_appConfig;
};
