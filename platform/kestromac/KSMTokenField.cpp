#include "KSMTokenField.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringListModel>

#include <algorithm>

namespace {

constexpr int margin = 3;
constexpr int padding = 7;
constexpr int gap = 4;
constexpr int menuArrowWidth = 12;
constexpr int minimumEditorWidth = 60;
const QLatin1Char typedSeparator(',');
const QColor defaultTokenColor(0xdd, 0xe7, 0xf9);

} // namespace

QVariant KSMTokenFieldDelegate::representedObjectForEditingString(KSMTokenField&, const QString&)
{
    return {};
}

std::optional<QString> KSMTokenFieldDelegate::displayStringForRepresentedObject(KSMTokenField&, const QVariant&)
{
    return std::nullopt;
}

std::optional<QString> KSMTokenFieldDelegate::editingStringForRepresentedObject(KSMTokenField&, const QVariant&)
{
    return std::nullopt;
}

QStringList KSMTokenFieldDelegate::completionsForSubstring(KSMTokenField&, const QString&, int& selectedIndex)
{
    selectedIndex = -1;
    return {};
}

bool KSMTokenFieldDelegate::hasMenuForRepresentedObject(KSMTokenField&, const QVariant&)
{
    return false;
}

QMenu* KSMTokenFieldDelegate::menuForRepresentedObject(KSMTokenField&, const QVariant&)
{
    return nullptr;
}

std::optional<QColor> KSMTokenFieldDelegate::backgroundColorForRepresentedObject(KSMTokenField&, const QVariant&)
{
    return std::nullopt;
}

KSMTokenField::KSMTokenField(QWidget* parent)
    : QWidget(parent)
    , m_delegate(&m_ownDelegate)
    , m_editor(new QLineEdit(this))
    , m_completer(new QCompleter(this))
    , m_completions(new QStringListModel(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_editor);
    setAttribute(Qt::WA_Hover);
    m_editor->setFrame(false);
    m_editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::textEdited, this, &KSMTokenField::typedTextEdited);

    m_completer->setModel(m_completions);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(m_editor);
    connect(m_completer, QOverload<const QString&>::of(&QCompleter::activated), this, &KSMTokenField::completionChosen);
    relayout();
}

KSMTokenField::~KSMTokenField()
{
    m_editor->removeEventFilter(this);
}

void KSMTokenField::setDelegate(KSMTokenFieldDelegate* delegate)
{
    m_delegate = delegate ? delegate : &m_ownDelegate;
    setNeedsDisplay(true);
}

void KSMTokenField::setAutoFitHeight(bool autoFit)
{
    m_autoFitHeight = autoFit;
    relayout();
}

QString KSMTokenField::splitString()
{
    return QString(QChar(0x1f));
}

QString KSMTokenField::textForString(const QVariant& object) const
{
    return object.typeId() == QMetaType::QString ? object.toString() : QString();
}

QString KSMTokenField::stringValue() const
{
    QStringList parts;
    parts.reserve(m_tokens.size());
    for (const Token& token : m_tokens) {
        const std::optional<QString> editing = m_delegate->editingStringForRepresentedObject(const_cast<KSMTokenField&>(*this), token.object);
        if (editing) {
            parts.append(*editing);
            continue;
        }
        const std::optional<QString> display = m_delegate->displayStringForRepresentedObject(const_cast<KSMTokenField&>(*this), token.object);
        parts.append(display ? *display : textForString(token.object));
    }
    return parts.join(splitString());
}

KSMTokenField::Token KSMTokenField::makeToken(const QVariant& object)
{
    Token token;
    token.object = object;
    describe(token);
    return token;
}

void KSMTokenField::describe(Token& token)
{
    const std::optional<QString> display = m_delegate->displayStringForRepresentedObject(*this, token.object);
    token.text = display ? *display : textForString(token.object);
    token.hasMenu = m_delegate->hasMenuForRepresentedObject(*this, token.object);
}

void KSMTokenField::setStringValue(const QString& value)
{
    QVariantList objects;
    if (!value.isEmpty()) {
        for (const QString& part : value.split(splitString())) {
            const QVariant object = m_delegate->representedObjectForEditingString(*this, part);
            objects.append(object.isValid() ? object : QVariant(part));
        }
    }
    setObjectValue(objects);
}

void KSMTokenField::setObjectValue(const QVariantList& objects)
{
    m_editor->clear();
    m_completer->popup()->hide();
    m_selected.reset();
    QList<Token> tokens;
    tokens.reserve(objects.size());
    for (const QVariant& object : objects)
        tokens.append(makeToken(object));
    m_tokens = tokens;
    relayout();
    Q_EMIT contentChanged();
}

QVariantList KSMTokenField::objectValue() const
{
    QVariantList objects;
    objects.reserve(m_tokens.size());
    for (const Token& token : m_tokens)
        objects.append(token.object);
    return objects;
}

void KSMTokenField::abortEditing()
{
    m_editing = false;
    m_editor->clear();
    m_completer->popup()->hide();
    m_selected.reset();
    Q_EMIT contentChanged();
}

void KSMTokenField::setNeedsDisplay(bool needsDisplay)
{
    if (!needsDisplay)
        return;
    for (Token& token : m_tokens)
        describe(token);
    relayout();
}

QString KSMTokenField::tokenText(int index) const
{
    return index >= 0 && index < m_tokens.size() ? m_tokens.at(index).text : QString();
}

QRect KSMTokenField::tokenRect(int index) const
{
    return index >= 0 && index < m_tokens.size() ? m_tokens.at(index).rect : QRect();
}

bool KSMTokenField::tokenHasMenu(int index) const
{
    return index >= 0 && index < m_tokens.size() && m_tokens.at(index).hasMenu;
}

QColor KSMTokenField::tokenColor(int index) const
{
    if (index < 0 || index >= m_tokens.size())
        return {};
    if (m_selected == index)
        return palette().color(QPalette::Highlight);
    const std::optional<QColor> color = m_delegate->backgroundColorForRepresentedObject(const_cast<KSMTokenField&>(*this), m_tokens.at(index).object);
    return color ? *color : defaultTokenColor;
}

QStringList KSMTokenField::offeredCompletions() const
{
    return m_completions->stringList();
}

KSMTokenField::Arrangement KSMTokenField::arrange(int width) const
{
    const QFontMetrics metrics(font());
    const int rowHeight = metrics.height() + 4;
    const int right = std::max(width - margin, margin + 1);
    Arrangement arrangement;
    int x = margin;
    int y = margin;
    for (const Token& token : m_tokens) {
        // A little room beyond the advance, so that rounding never elides a text that fits.
        const int tokenWidth = std::min(metrics.horizontalAdvance(token.text) + 2 + 2 * padding + (token.hasMenu ? menuArrowWidth : 0), right - margin);
        if (x > margin && x + tokenWidth > right) {
            x = margin;
            y += rowHeight + gap;
        }
        arrangement.tokens.append(QRect(x, y, tokenWidth, rowHeight));
        x += tokenWidth + gap;
    }
    const int editorWidth = std::max(minimumEditorWidth, metrics.horizontalAdvance(m_editor->text()) + 2 * padding);
    if (x > margin && x + editorWidth > right) {
        x = margin;
        y += rowHeight + gap;
    }
    arrangement.editor = QRect(x, y, std::max(right - x, 1), rowHeight);
    arrangement.height = y + rowHeight + margin;
    return arrangement;
}

void KSMTokenField::relayout()
{
    const Arrangement arrangement = arrange(width());
    for (qsizetype i = 0; i < m_tokens.size(); ++i)
        m_tokens[i].rect = arrangement.tokens.at(i);
    m_editor->setGeometry(arrangement.editor);
    if (m_autoFitHeight && !m_fitting && height() != arrangement.height) {
        m_fitting = true;
        resize(width(), arrangement.height);
        m_fitting = false;
        Q_EMIT heightFitted(arrangement.height);
    }
    updateGeometry();
    update();
}

int KSMTokenField::heightForWidth(int width) const
{
    return arrange(width).height;
}

QSize KSMTokenField::sizeHint() const
{
    const int width = std::max(this->width(), 200);
    return QSize(width, heightForWidth(width));
}

QSize KSMTokenField::minimumSizeHint() const
{
    return QSize(minimumEditorWidth + 2 * margin, heightForWidth(minimumEditorWidth + 2 * margin));
}

void KSMTokenField::beginEditingIfNeeded()
{
    if (m_editing)
        return;
    m_editing = true;
    Q_EMIT textDidBeginEditing();
}

void KSMTokenField::endEditing()
{
    commitTypedText();
    m_completer->popup()->hide();
    m_selected.reset();
    if (m_editing) {
        m_editing = false;
        Q_EMIT textDidEndEditing();
    }
    Q_EMIT contentChanged();
}

void KSMTokenField::commitTypedText()
{
    const QString text = m_editor->text();
    if (text.isEmpty())
        return;
    m_editor->clear();
    for (const QString& part : text.split(typedSeparator)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const QVariant object = m_delegate->representedObjectForEditingString(*this, name);
        m_tokens.append(makeToken(object.isValid() ? object : QVariant(name)));
    }
    relayout();
}

void KSMTokenField::typedTextEdited(const QString& text)
{
    beginEditingIfNeeded();
    m_selected.reset();
    const qsizetype lastSeparator = text.lastIndexOf(typedSeparator);
    if (lastSeparator >= 0) {
        const QString rest = text.mid(lastSeparator + 1);
        m_editor->setText(text.left(lastSeparator));
        commitTypedText();
        m_editor->setText(rest.trimmed());
    }
    relayout();
    updateCompletions();
    Q_EMIT contentChanged();
}

void KSMTokenField::updateCompletions()
{
    const QString substring = m_editor->text().trimmed();
    int selected = -1;
    const QStringList completions = substring.isEmpty() ? QStringList() : m_delegate->completionsForSubstring(*this, substring, selected);
    m_completions->setStringList(completions);
    m_preselected = selected >= 0 && selected < completions.size() ? selected : -1;
    if (completions.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete();
    if (m_preselected >= 0)
        m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(m_preselected, 0));
}

void KSMTokenField::completionChosen(const QString& completion)
{
    beginEditingIfNeeded();
    m_editor->setText(completion);
    commitTypedText();
    Q_EMIT contentChanged();
}

void KSMTokenField::removeToken(int index)
{
    if (index < 0 || index >= m_tokens.size())
        return;
    beginEditingIfNeeded();
    m_tokens.removeAt(index);
    m_selected.reset();
    relayout();
    Q_EMIT contentChanged();
}

void KSMTokenField::editToken(int index)
{
    if (index < 0 || index >= m_tokens.size())
        return;
    const QVariant object = m_tokens.at(index).object;
    const std::optional<QString> editing = m_delegate->editingStringForRepresentedObject(*this, object);
    const QString text = editing ? *editing : m_tokens.at(index).text;
    removeToken(index);
    commitTypedText();
    m_editor->setText(text);
    m_editor->setFocus(Qt::MouseFocusReason);
    relayout();
}

std::optional<int> KSMTokenField::tokenAt(const QPoint& point) const
{
    for (qsizetype i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens.at(i).rect.contains(point))
            return int(i);
    }
    return std::nullopt;
}

QMenu* KSMTokenField::showMenuForToken(int index)
{
    if (!tokenHasMenu(index))
        return nullptr;
    QMenu* menu = m_delegate->menuForRepresentedObject(*this, m_tokens.at(index).object);
    if (!menu)
        return nullptr;
    // Deleted at the next turn, after the chosen action has run.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(mapToGlobal(m_tokens.at(index).rect.bottomLeft()));
    return menu;
}

bool KSMTokenField::handleEditorKey(QKeyEvent* event)
{
    if (m_completer->popup()->isVisible())
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        endEditing();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!m_editor->text().isEmpty())
            break;
        if (m_selected) {
            removeToken(*m_selected);
        } else if (event->key() == Qt::Key_Backspace && !m_tokens.isEmpty()) {
            m_selected = int(m_tokens.size() - 1);
            update();
        }
        return true;
    default:
        break;
    }
    if (!event->text().isEmpty() && m_selected) {
        m_selected.reset();
        update();
    }
    return false;
}

bool KSMTokenField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleEditorKey(static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut:
        // A completion list or a token's menu keeps the edit and the selection.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason || m_completer->popup()->isVisible())
            break;
        endEditing();
        update();
        break;
    case QEvent::FocusIn:
        Q_EMIT contentChanged();
        break;
    default:
        break;
    }
    return false;
}

void KSMTokenField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_fitting)
        relayout();
}

void KSMTokenField::mousePressEvent(QMouseEvent* event)
{
    const std::optional<int> index = tokenAt(event->position().toPoint());
    m_editor->setFocus(Qt::MouseFocusReason);
    m_selected = index;
    update();
    if (!index)
        return;
    const QRect rect = m_tokens.at(*index).rect;
    const bool onArrow = event->position().x() >= rect.right() - menuArrowWidth;
    if (event->button() == Qt::RightButton || onArrow)
        showMenuForToken(*index);
}

void KSMTokenField::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const std::optional<int> index = tokenAt(event->position().toPoint()))
        editToken(*index);
}

void KSMTokenField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < m_tokens.size(); ++i) {
        const Token& token = m_tokens.at(i);
        const QRectF rect = QRectF(token.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor fill = tokenColor(int(i));
        QPainterPath path;
        path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
        painter.fillPath(path, fill);
        painter.setPen(fill.darker(125));
        painter.drawPath(path);
        const bool selected = m_selected == i;
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        QRect textRect = token.rect.adjusted(padding, 0, -padding - (token.hasMenu ? menuArrowWidth : 0), 0);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, painter.fontMetrics().elidedText(token.text, Qt::ElideRight, textRect.width()));
        if (token.hasMenu) {
            const QPointF centre(token.rect.right() - padding - menuArrowWidth / 2.0 + 3, token.rect.center().y() + 1);
            const QPolygonF arrow{{centre.x() - 3.5, centre.y() - 2}, {centre.x() + 3.5, centre.y() - 2}, {centre.x(), centre.y() + 2.5}};
            painter.setBrush(painter.pen().color());
            painter.drawPolygon(arrow);
            painter.setBrush(Qt::NoBrush);
        }
    }
}
