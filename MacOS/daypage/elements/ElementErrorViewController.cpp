#include "ElementErrorViewController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "platform/appkit/Autoresizing.h"

#include <QFileDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QWidget>

namespace {

constexpr int initialWidth = 400;
constexpr int margin = 10;

} // namespace

ElementErrorViewController::ElementErrorViewController(const foundation::Exception& exception, QObject* parent)
    : appkit::ViewController(parent)
    , m_exception(exception)
{
    setNibName(QStringLiteral("ElementErrorView"));
}

ElementErrorViewController::~ElementErrorViewController() = default;

QWidget* ElementErrorViewController::loadView()
{
    using appkit::Autoresizing;
    auto* view = new QWidget;
    view->setObjectName(nibName());
    appkit::setAutoresizesSubviews(view, true);

    m_showDetailsButton = new QPushButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ShowDetails")), view);
    m_showDetailsButton->adjustSize();
    const QSize button = m_showDetailsButton->size();
    m_showDetailsButton->move(initialWidth - margin - button.width(), margin);
    appkit::setAutoresizingMask(m_showDetailsButton, Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleBottomMargin);
    connect(m_showDetailsButton, &QPushButton::clicked, this, &ElementErrorViewController::save);

    m_textField = new AutoHeightTextField(view, QRect(margin, margin, m_showDetailsButton->x() - margin, button.height()));
    appkit::setAutoresizingMask(m_textField, Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin);
    view->resize(initialWidth, button.height() + 2 * margin);
    return view;
}

void ElementErrorViewController::viewDidLoad()
{
    m_layoutManager = new LayoutManager(this);
    m_textField->setInitialHeightIsMinimumHeight(true);
    m_textField->setResizeSuperView(true);
    m_textField->setStringValue(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ErrorLoadingView")));
    m_layoutManager->addConstrain(LayoutConstrain::constrain(m_textField, 8, m_showDetailsButton, 0));
}

QString ElementErrorViewController::details(const foundation::Exception& exception)
{
    const QStringList& symbols = exception.callStackSymbols();
    if (symbols.isEmpty())
        return exception.description();
    return exception.description() + QLatin1Char('\n') + QStringList(symbols.mid(0, maximumSavedSymbols)).join(QLatin1Char('\n'));
}

bool ElementErrorViewController::writeDetails(const QString& text, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

void ElementErrorViewController::save()
{
    QWidget* window = isViewLoaded() ? view()->window() : nullptr;
    auto* panel = new QFileDialog(window, QStringLiteral("Save Error Details"));
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setNameFilter(QStringLiteral("*.txt"));
    panel->setDefaultSuffix(QStringLiteral("txt"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    const QString text = details(m_exception);
    connect(panel, &QFileDialog::fileSelected, panel, [text](const QString& path) {
        // A failed write is not reported: the details are a courtesy.
        writeDetails(text, path);
    });
    panel->open();
}

void ElementErrorViewController::dispose()
{
    DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
    appkit::ViewController::dispose();
}
