#include "ImportErrorUIController.h"

#include "ImportErrorHandler.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/StringFormat.h"

#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace {

constexpr int contentWidth = 480;
constexpr int margin = 20;

// The text shown in a read-only view, with its formats.
void showText(QTextEdit* view, const appkit::AttributedText& text)
{
    view->clear();
    QTextCursor(view->document()).insertFragment(QTextDocumentFragment(&text.document()));
}

QPushButton* sizedButton(const QString& title)
{
    auto* button = new QPushButton(title);
    button->adjustSize();
    return button;
}

} // namespace

std::unique_ptr<ImportErrorUIController> ImportErrorUIController::make(const QMetaObject* controllerClass, ImportErrorHandler* handler)
{
    if (!foundation::ClassRegistry::isSubclass(controllerClass, &ImportErrorUIController::staticMetaObject))
        return nullptr;
    std::unique_ptr<ImportErrorUIController> controller(qobject_cast<ImportErrorUIController*>(controllerClass->newInstance()));
    if (controller)
        controller->m_handler = handler;
    return controller;
}

ImportErrorMacOSUIController::~ImportErrorMacOSUIController()
{
    delete m_contentView.data();
    delete m_accessoryView.data();
}

QString ImportErrorMacOSUIController::text(const char* key) const
{
    return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key));
}

QWidget* ImportErrorMacOSUIController::contentView()
{
    loadContentView();
    return m_contentView;
}

QWidget* ImportErrorMacOSUIController::accessoryView()
{
    loadContentView();
    return m_accessoryView;
}

void ImportErrorMacOSUIController::loadContentView()
{
    if (m_loaded)
        return;
    m_loaded = true;
    QWidget* content = nullptr;
    QWidget* accessory = nullptr;
    if (m_nibName.isEmpty() || !loadInterface(content, accessory)) {
        error(QStringLiteral("unable to load nib for name '%@'"), m_nibName);
        return;
    }
    m_contentView = content;
    m_accessoryView = accessory;
}

void ImportErrorMacOSUIController::dispose()
{
    DisposeCenter::sharedCenter().dispose(m_contentView);
    DisposeCenter::sharedCenter().dispose(m_accessoryView);
    ImportErrorUIController::dispose();
}

bool DetailsImportErrorMacOSUIController::loadInterface(QWidget*& contentView, QWidget*& accessoryView)
{
    if (nibName() != interfaceName())
        return false;
    auto* view = new QWidget;
    view->setObjectName(nibName());
    view->resize(contentWidth, 240);
    m_titleTextField = new QLabel(titleText(), view);
    m_titleTextField->setObjectName(QStringLiteral("titleTextField"));
    m_titleTextField->setWordWrap(true);
    m_titleTextField->setGeometry(margin, margin, contentWidth - 2 * margin, 40);
    m_detailsButton = new QPushButton(text("DetailsButton"), view);
    m_detailsButton->setObjectName(QStringLiteral("detailsButton"));
    m_detailsButton->adjustSize();
    m_detailsButton->move(margin, 0);
    m_detailsScrollView = new QWidget(view);
    m_detailsScrollView->setObjectName(QStringLiteral("detailsScrollView"));
    m_detailsScrollView->setGeometry(margin, 0, contentWidth - 2 * margin, view->height() - margin);
    m_detailsScrollView->hide();
    m_detailsTextView = new QTextEdit(m_detailsScrollView);
    m_detailsTextView->setObjectName(QStringLiteral("detailsTextView"));
    m_detailsTextView->setReadOnly(true);
    connect(m_detailsButton, &QPushButton::clicked, this, &DetailsImportErrorMacOSUIController::showDetails);

    // The button 20 points below the title; the details take the room from its top down.
    m_layoutManager = std::make_unique<LayoutManager>();
    m_layoutManager->addConstrain(LayoutConstrain::constrain(m_detailsButton, 3, m_titleTextField, 5, 20));
    m_layoutManager->addConstrain(LayoutConstrain::constrain(m_detailsScrollView, 11, m_detailsButton, 3));
    m_detailsTextView->setGeometry(m_detailsScrollView->rect());
    if (ImportErrorHandler* owner = handler())
        m_detailsTextView->setPlainText(ErrorAdditions::recursiveDescription(owner->error(), true, false));

    m_skipButton = sizedButton(skipButtonText());
    m_skipButton->setObjectName(QStringLiteral("skipButton"));
    connect(m_skipButton, &QPushButton::clicked, this, [this] { skip(); });
    contentView = view;
    accessoryView = m_skipButton;
    return true;
}

QString DetailsImportErrorMacOSUIController::titleText() const
{
    return text("Title");
}

QString DetailsImportErrorMacOSUIController::skipButtonText() const
{
    return text("SkipButton");
}

void DetailsImportErrorMacOSUIController::showDetails()
{
    if (!m_detailsButton || !m_detailsScrollView)
        return;
    m_detailsButton->hide();
    m_detailsScrollView->show();
    m_detailsTextView->setGeometry(m_detailsScrollView->rect());
}

void DetailsImportErrorMacOSUIController::dispose()
{
    DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
    ImportErrorMacOSUIController::dispose();
}

void DayImportErrorMacOSUIController::awakeFromImport()
{
    setNibName(interfaceName());
}

void DayImportErrorMacOSUIController::skip()
{
    if (auto* owner = qobject_cast<DayImportErrorHandler*>(handler()))
        owner->skipThisDay();
}

void SaveFailedImportErrorMacOSUIController::awakeFromImport()
{
    setNibName(interfaceName());
}

void SaveFailedImportErrorMacOSUIController::skip()
{
    if (auto* owner = qobject_cast<SaveFailedImportErrorHandler*>(handler()))
        owner->skipThisDay();
}

void ElementImportErrorMacOSUIController::awakeFromImport()
{
    setNibName(interfaceName());
}

void ElementImportErrorMacOSUIController::skip()
{
    if (auto* owner = qobject_cast<ElementImportErrorHandler*>(handler()))
        owner->skipThisElement();
}

QString ElementImportErrorMacOSUIController::elementTitle() const
{
    const ImportErrorHandler* owner = handler();
    const ElementInfo* info = owner ? ElementInfo::elementInfoForElementId(owner->userInfo().toString()) : nullptr;
    return info ? info->title() : QStringLiteral("Unknown");
}

QString ElementImportErrorMacOSUIController::titleText() const
{
    return foundation::format(text("Title"), elementTitle());
}

QString ElementImportErrorMacOSUIController::skipButtonText() const
{
    return foundation::format(text("SkipButton"), elementTitle());
}

void TextImportErrorMacOSUIController::awakeFromImport()
{
    setNibName(QStringLiteral("TextImportErrorMacOSUI"));
}

bool TextImportErrorMacOSUIController::loadInterface(QWidget*& contentView, QWidget*& accessoryView)
{
    if (nibName() != QStringLiteral("TextImportErrorMacOSUI"))
        return false;
    auto* view = new QWidget;
    view->setObjectName(nibName());
    view->resize(contentWidth, 300);
    const int columnWidth = (contentWidth - 3 * margin) / 2;
    auto* title = new QLabel(text("Title"), view);
    title->setWordWrap(true);
    title->setGeometry(margin, margin, contentWidth - 2 * margin, 36);
    const auto column = [&](int x, const char* label, const char* name) {
        auto* caption = new QLabel(text(label), view);
        caption->setGeometry(x, margin + 40, columnWidth, 20);
        auto* textView = new QTextEdit(view);
        textView->setObjectName(QString::fromLatin1(name));
        textView->setReadOnly(true);
        textView->setGeometry(x, margin + 62, columnWidth, 130);
        return textView;
    };
    m_localTextView = column(margin, "LocalText", "localTextView");
    m_importedTextView = column(2 * margin + columnWidth, "ImportedText", "importedTextView");
    m_matrix = new QButtonGroup(view);
    int y = margin + 200;
    for (const auto& [tag, key] : {std::pair{KeepLocal, "KeepLocalText"}, std::pair{UseImported, "UseImportedText"}, std::pair{Append, "AppendImportedText"}}) {
        auto* choice = new QRadioButton(text(key), view);
        choice->setGeometry(margin, y, contentWidth - 2 * margin, 22);
        m_matrix->addButton(choice, tag);
        y += 24;
    }
    m_matrix->button(KeepLocal)->setChecked(true);
    if (auto* owner = qobject_cast<TextImportErrorHandler*>(handler())) {
        showText(m_localTextView, owner->localAttributedString());
        showText(m_importedTextView, owner->importedAttributedString());
    }
    m_okButton = sizedButton(text("OK"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    connect(m_okButton, &QPushButton::clicked, this, &TextImportErrorMacOSUIController::ok);
    contentView = view;
    accessoryView = m_okButton;
    return true;
}

void TextImportErrorMacOSUIController::ok()
{
    auto* owner = qobject_cast<TextImportErrorHandler*>(handler());
    if (!owner || !m_matrix)
        return;
    switch (m_matrix->checkedId()) {
    case KeepLocal:
        owner->leaveLocalText();
        break;
    case UseImported:
        owner->useImportedText();
        break;
    case Append:
        owner->appendImportedText();
        break;
    default:
        break;
    }
}
