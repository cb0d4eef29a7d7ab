#include "AddPasswordSheetController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "platform/appkit/FrameWatcher.h"

#include <algorithm>

using namespace PasswordSheetParts;

namespace {

constexpr int helpHeight = 34;

} // namespace

AddPasswordSheetController::AddPasswordSheetController(QObject* parent)
    : PasswordEntrySheetController({}, parent)
{
    takeTitleFromStrings();
}

int AddPasswordSheetController::extraHeight() const
{
    return helpHeight + rowGap;
}

void AddPasswordSheetController::addExtraViews(QWidget* view, int top)
{
    m_buttonHelpTextField = new AutoHeightTextField(view, QRect(margin, top, sheetWidth - 2 * margin, helpHeight));
    m_buttonHelpTextField->setStringValue(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ButtonHelp")));
}

void AddPasswordSheetController::viewDidLoad()
{
    QWidget* sheetView = view();
    m_initialWidth = float(sheetView->width());
    // Wider by what the longer label grew beyond its width as built.
    const float growth = std::max(newPasswordLabelTextField()->widthChange(), confirmPasswordLabelTextField()->widthChange());
    appkit::setFrameSize(sheetView, QSize(int(m_initialWidth + std::max(0.0f, growth)), sheetView->height()));
    m_buttonHelpTextField->setResizeSuperView(true);
    m_awaked = true;
}
