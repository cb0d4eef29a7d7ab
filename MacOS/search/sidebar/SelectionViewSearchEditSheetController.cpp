#include "SelectionViewSearchEditSheetController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/PredicateSearch.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutConstrain.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "MacOS/shell/password/PasswordSheetParts.h"

namespace {

// The field's left edge, keeping its right edge.
constexpr int minimumXKeepingMaximumX = 10;
constexpr int maximumX = 2;

} // namespace

SelectionViewSearchEditSheetController::SelectionViewSearchEditSheetController(PredicateSearch* search, QObject* parent)
    : ConfirmingSheetController(parent)
    , m_search(search)
    , m_layoutManager(std::make_unique<LayoutManager>())
{
    setNibName(QStringLiteral("SelectionViewSearchEditWindow"));
    setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("title")));
}

SelectionViewSearchEditSheetController::~SelectionViewSearchEditSheetController() = default;

QWidget* SelectionViewSearchEditSheetController::loadView()
{
    using namespace PasswordSheetParts;
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* view = new QWidget;
    view->setObjectName(nibName());
    view->resize(sheetWidth, 2 * margin + rowHeight);
    m_labelTextField = new AutoWidthTextField(view, QRect(margin, margin + 3, 60, rowHeight - 6));
    m_labelTextField->setStringValue(text("NameLabel"));
    m_textField = new QLineEdit(view);
    m_textField->setObjectName(QStringLiteral("nameTextField"));
    m_textField->setGeometry(margin + 70, margin, sheetWidth - 2 * margin - 70, rowHeight);
    ConfirmingSheetController::makeButtonBar(text("OK"), text("Cancel"));
    return view;
}

void SelectionViewSearchEditSheetController::viewDidLoad()
{
    if (m_search)
        m_textField->setText(m_search->title());
    m_textField->selectAll();
    m_textField->setFocus();
    // A longer label pushes the field to the right; the field's right edge stays.
    m_layoutManager->addConstrain(LayoutConstrain::constrain(m_textField, minimumXKeepingMaximumX, m_labelTextField, maximumX, 10.0f));
}

void SelectionViewSearchEditSheetController::apply()
{
    if (m_search && m_textField)
        m_search->setTitle(m_textField->text());
}

void SelectionViewSearchEditSheetController::dispose()
{
    DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
    ConfirmingSheetController::dispose();
}
