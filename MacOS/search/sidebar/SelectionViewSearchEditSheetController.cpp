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
    : SheetViewController(parent)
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

    ButtonBar buttons = makeButtonBar(text("OK"), text("Cancel"), [this] { ok(); }, [this] { cancel(); });
    m_okButton = buttons.okButton;
    m_cancelButton = buttons.cancelButton;
    m_barLayoutManager = std::move(buttons.layoutManager);
    setBarView(buttons.bar);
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

void SelectionViewSearchEditSheetController::ok()
{
    if (m_search && m_textField)
        m_search->setTitle(m_textField->text());
    closeSheet();
}

void SelectionViewSearchEditSheetController::cancel()
{
    closeSheet();
}

void SelectionViewSearchEditSheetController::dispose()
{
    DisposeCenter& center = DisposeCenter::sharedCenter();
    center.disposeRef(&m_layoutManager);
    center.disposeRef(&m_barLayoutManager);
    SheetViewController::dispose();
}
