#pragma once

#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "MacOS/shell/sheets/SheetViewController.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

class NamedRecord;

// Renames a record that days share (a topic, a place, a person), so that every day that names it
// shows the new name. The new name is saved at once: Rename ends the sheet with 1 once the save
// succeeded; an empty name or a failed save beeps and keeps the sheet open.
class NamedRecordRenameSheetController : public SheetViewController {
    Q_OBJECT
public:
    NamedRecord* record() const { return m_record; }
    QLineEdit* nameTextField() const { return m_nameTextField; }
    AutoWidthButton* renameButton() const { return m_renameButton; }
    AutoWidthButton* cancelButton() const { return m_cancelButton; }

    void rename();
    void cancel();
    void dispose() override;

protected:
    NamedRecordRenameSheetController(NamedRecord* record, const QString& nibName, QObject* parent);
    void takeTitle();
    QWidget* loadView() override;

private:
    NamedRecord* m_record;
    std::unique_ptr<LayoutManager> m_layoutManager;
    bool m_awake = false;
    QPointer<AutoWidthButton> m_renameButton;
    QPointer<AutoWidthButton> m_cancelButton;
    QPointer<AutoWidthTextField> m_labelTextField;
    QPointer<QLineEdit> m_nameTextField;
};

// One class per kind, each with the texts of its own strings table.
class TopicRenameSheetController : public NamedRecordRenameSheetController {
    Q_OBJECT
public:
    explicit TopicRenameSheetController(NamedRecord* topic, QObject* parent = nullptr)
        : NamedRecordRenameSheetController(topic, QStringLiteral("TopicRenameSheet"), parent)
    {
        takeTitle();
    }
};

class PlaceRenameSheetController : public NamedRecordRenameSheetController {
    Q_OBJECT
public:
    explicit PlaceRenameSheetController(NamedRecord* place, QObject* parent = nullptr)
        : NamedRecordRenameSheetController(place, QStringLiteral("PlaceRenameSheet"), parent)
    {
        takeTitle();
    }
};

class PersonRenameSheetController : public NamedRecordRenameSheetController {
    Q_OBJECT
public:
    explicit PersonRenameSheetController(NamedRecord* person, QObject* parent = nullptr)
        : NamedRecordRenameSheetController(person, QStringLiteral("PersonRenameSheet"), parent)
    {
        takeTitle();
    }
};
