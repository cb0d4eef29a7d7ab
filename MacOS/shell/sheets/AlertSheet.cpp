#include "AlertSheet.h"

#include "SheetManager.h"

#include "MacOS/shell/controls/AutoHeightTextField.h"

#include "Core/logging/LocalizationAdditions.h"
#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/KeyEquivalent.h"
#include "platform/foundation/Exception.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// The alert's view as first built: the message field along the top, the checkbox below it.
constexpr int viewWidth = 420;
constexpr int margin = 20;
constexpr int messageTop = 20;
constexpr int checkBoxHeight = 22;
constexpr int barHeight = 48;
constexpr int buttonBottomMargin = 10;

} // namespace

AlertSheet::AlertSheet(QObject* parent)
    : SheetViewController(parent)
{
    setTitle(QStringLiteral("Lorvendale"));
}

AlertSheet* AlertSheet::beginSheetWithMessage(const QString& message, QWidget* window)
{
    auto* alert = new AlertSheet;
    alert->setMessage(message);
    alert->addOKButton();
    alert->beginSheetModalForWindow(window);
    return alert;
}

void AlertSheet::setMessage(const QString& message)
{
    m_message = message;
    if (m_messageTextField)
        m_messageTextField->setStringValue(message);
}

void AlertSheet::appendButton(const QString& title, Action action)
{
    m_buttonTitles.append(title);
    m_buttonActions.append(std::move(action));
}

void AlertSheet::addButton(const QString& title, Action action)
{
    appendButton(title, std::move(action));
}

void AlertSheet::addButton(const QString& title, std::function<void()> action)
{
    appendButton(title, action ? Action([action = std::move(action)](AlertSheet&) { action(); }) : Action());
}

void AlertSheet::addButton(const QString& title)
{
    appendButton(title, [](AlertSheet&) {});
}

void AlertSheet::addOKButton(Action action)
{
    m_defaultButtonIndex = buttonCount();
    appendButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("OK")), action ? std::move(action) : [](AlertSheet&) {});
}

void AlertSheet::addCancelButton(Action action)
{
    m_cancelButtonIndex = buttonCount();
    appendButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Cancel")), action ? std::move(action) : [](AlertSheet&) {});
}

void AlertSheet::setCheckBoxText(const QString& text)
{
    m_checkBoxMessage = text;
    if (m_checkBoxButton)
        m_checkBoxButton->setText(text);
}

void AlertSheet::beginSheetModalForWindow(QWidget* window)
{
    SheetManager::currentSheetManager().beginSheet(this, window, [](SheetViewController* sheet, int returnCode, void*) {
        if (auto* alert = qobject_cast<AlertSheet*>(sheet))
            alert->sheetControllerDidEnd(returnCode);
    });
}

void AlertSheet::buttonClicked(int index)
{
    closeSheet(index);
}

void AlertSheet::sheetControllerDidEnd(int returnCode)
{
    if (returnCode < 0 || returnCode >= buttonCount()) {
        error(QStringLiteral("the return code %d names no button of %d; no action runs"), returnCode, buttonCount());
        return;
    }
    invokeAction(m_buttonActions.at(returnCode));
}

bool AlertSheet::invokeAction(const Action& action)
{
    if (!action) {
        error(QStringLiteral("unable to get the method signature for selector"));
        return false;
    }
    try {
        action(*this);
        return true;
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("exception: %@"), exception.description());
        return false;
    }
}

int AlertSheet::buttonWidth(int fittedWidth)
{
    return std::max(minimumButtonWidth, fittedWidth + 10);
}

QList<int> AlertSheet::buttonPositions(const QList<int>& widths, int rightEdge)
{
    QList<int> positions;
    int right = rightEdge;
    for (int width : widths) {
        right = right - buttonGap - width;
        positions.append(right);
    }
    return positions;
}

QList<QPushButton*> AlertSheet::buttons() const
{
    QList<QPushButton*> result;
    if (!m_buttonContainer)
        return result;
    for (QPushButton* button : m_buttonContainer->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        result.append(button);
    std::sort(result.begin(), result.end(), [](const QPushButton* a, const QPushButton* b) { return a->property("tag").toInt() < b->property("tag").toInt(); });
    return result;
}

QWidget* AlertSheet::loadView()
{
    using appkit::Autoresizing;
    auto* view = new QWidget;
    const int messageWidth = viewWidth - 2 * margin;
    m_messageTextField = new AutoHeightTextField(view, QRect(margin, messageTop, messageWidth, 17));
    appkit::setAutoresizingMask(m_messageTextField, Autoresizing::FlexibleBottomMargin);
    const int checkBoxTop = messageTop + 17 + 8;
    m_checkBoxButton = new QCheckBox(view);
    m_checkBoxButton->setGeometry(margin, checkBoxTop, messageWidth, checkBoxHeight);
    appkit::setAutoresizingMask(m_checkBoxButton, Autoresizing::FlexibleTopMargin);
    view->resize(viewWidth, checkBoxTop + checkBoxHeight + margin);
    appkit::setAutoresizesSubviews(view, true);

    m_buttonContainer = new QWidget;
    m_buttonContainer->resize(viewWidth, barHeight);
    setBarView(m_buttonContainer);
    return view;
}

void AlertSheet::viewDidLoad()
{
    assignDefaultAndCancelIndexes();
    layOutButtons();
    m_messageTextField->setResizeSuperView(true);
    m_messageTextField->setStringValue(m_message);
    m_checkBoxButton->setVisible(m_showCheckbox);
    m_checkBoxButton->setText(m_checkBoxMessage);
}

void AlertSheet::assignDefaultAndCancelIndexes()
{
    if (buttonCount() < 2)
        return;
    if (m_defaultButtonIndex == notFound && m_cancelButtonIndex != 0)
        m_defaultButtonIndex = 0;
    if (m_cancelButtonIndex == notFound && m_defaultButtonIndex != 1)
        m_cancelButtonIndex = 1;
}

void AlertSheet::layOutButtons()
{
    QList<QPushButton*> made;
    QList<int> widths;
    for (int i = 0; i < buttonCount(); ++i) {
        auto* button = new QPushButton(m_buttonTitles.at(i), m_buttonContainer);
        button->setProperty("tag", i);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        if (i == m_defaultButtonIndex) {
            button->setDefault(true);
            appkit::setKeyEquivalent(button, QKeySequence(Qt::Key_Return));
        } else if (i == m_cancelButtonIndex) {
            appkit::setKeyEquivalent(button, QKeySequence(Qt::Key_Escape));
        }
        made.append(button);
        widths.append(buttonWidth(button->sizeHint().width()));
    }
    const int rightEdge = m_messageTextField->geometry().right() + 1;
    const QList<int> positions = buttonPositions(widths, rightEdge);
    for (int i = 0; i < made.size(); ++i) {
        QPushButton* button = made.at(i);
        const int height = button->sizeHint().height();
        button->setGeometry(positions.at(i), barHeight - buttonBottomMargin - height, widths.at(i), height);
        appkit::setAutoresizingMask(button, appkit::Autoresizing::FlexibleLeftMargin);
        button->show();
    }
    appkit::setAutoresizesSubviews(m_buttonContainer, true);
}
