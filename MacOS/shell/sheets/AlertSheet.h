#pragma once

#include "SheetViewController.h"

#include "MacOS/shell/controls/AutoHeightTextField.h"

#include <QCheckBox>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariant>

#include <functional>
#include <limits>

// The program's message box: a message, a row of buttons each bound to an action that runs
// after the sheet has ended, an optional checkbox and a tag by which a shared handler tells
// alerts apart. Buttons stand right to left in the order added; with two or more buttons, the
// first answers Return and the second Escape unless OK or Cancel buttons said otherwise.
// Once begun, the alert belongs to the sheet it runs in.
class AlertSheet : public SheetViewController {
    Q_OBJECT
public:
    using Action = std::function<void(AlertSheet&)>;

    // The index meaning "no button".
    static constexpr qint64 notFound = std::numeric_limits<qint64>::max();
    static constexpr int minimumButtonWidth = 84;
    static constexpr int buttonGap = 5;

    explicit AlertSheet(QObject* parent = nullptr);

    // A new alert with the message and an OK button, begun on the window.
    static AlertSheet* beginSheetWithMessage(const QString& message, QWidget* window);

    QString message() const { return m_message; }
    void setMessage(const QString& message);

    void addButton(const QString& title, Action action);
    void addButton(const QString& title, std::function<void()> action);
    // A button that does nothing but end the alert.
    void addButton(const QString& title);
    // OK answers Return and Cancel answers Escape.
    void addOKButton(Action action = {});
    void addCancelButton(Action action = {});
    int buttonCount() const { return int(m_buttonTitles.size()); }
    QStringList buttonTitles() const { return m_buttonTitles; }

    // The low 32 bits of the index: "no button" reads as -1.
    int defaultButtonIndex() const { return int(m_defaultButtonIndex); }
    void setDefaultButtonIndex(int index) { m_defaultButtonIndex = index; }
    int cancelButtonIndex() const { return int(m_cancelButtonIndex); }
    void setCancelButtonIndex(int index) { m_cancelButtonIndex = index; }

    bool showCheckbox() const { return m_showCheckbox; }
    void setShowCheckbox(bool show) { m_showCheckbox = show; }
    QString checkBoxText() const { return m_checkBoxMessage; }
    void setCheckBoxText(const QString& text);

    QVariant tag() const { return m_tag; }
    void setTag(const QVariant& tag) { m_tag = tag; }

    // Begins the alert on the window through this thread's sheet manager.
    void beginSheetModalForWindow(QWidget* window);

    // Ends the alert with the button's index.
    void buttonClicked(int index);
    // Runs the action of the button the code names; a code that names none runs nothing.
    void sheetControllerDidEnd(int returnCode);
    // Runs one action; true when it ran.
    bool invokeAction(const Action& action);

    // The buttons' left edges, right to left from the right edge, for the widths given.
    static QList<int> buttonPositions(const QList<int>& widths, int rightEdge);
    // A button's width for its fitted width.
    static int buttonWidth(int fittedWidth);

    AutoHeightTextField* messageTextField() const { return m_messageTextField; }
    QWidget* buttonContainer() const { return m_buttonContainer; }
    QCheckBox* checkBoxButton() const { return m_checkBoxButton; }
    QList<QPushButton*> buttons() const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void appendButton(const QString& title, Action action);
    void assignDefaultAndCancelIndexes();
    void layOutButtons();

    QString m_message;
    QStringList m_buttonTitles;
    QList<Action> m_buttonActions;
    qint64 m_defaultButtonIndex = notFound;
    qint64 m_cancelButtonIndex = notFound;
    QVariant m_tag;
    bool m_showCheckbox = false;
    QString m_checkBoxMessage;
    QPointer<AutoHeightTextField> m_messageTextField;
    QPointer<QWidget> m_buttonContainer;
    QPointer<QCheckBox> m_checkBoxButton;
};
