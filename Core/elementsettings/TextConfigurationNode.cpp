#include "TextConfigurationNode.h"

#include "Core/registry/ClassRegistration.h"

#include <QFontDatabase>

#include <cmath>

LORVENDALE_REGISTER_CLASS(TextConfigurationNode)

namespace {

// Where the platform names no size, the size of its regular controls.
constexpr qreal regularControlFontSize = 13.0;

} // namespace

TextConfigurationNode::TextConfigurationNode(const QString& userDefaultsKey, QObject* parent)
    : TypedElementConfigurationNode(userDefaultsKey, parent)
{
}

qreal TextConfigurationNode::systemFontSize()
{
    const qreal size = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
    return size > 0 ? size : regularControlFontSize;
}

QFont TextConfigurationNode::builtInDefaultFont()
{
    QFont font = QFontDatabase::hasFamily(preferredFontFamily) ? QFont(preferredFontFamily) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(systemFontSize());
    return font;
}

QVariantMap TextConfigurationNode::fontAttributes(const QFont& font)
{
    QVariantMap attributes{{fontFamilyAttribute, font.family()},
                           {fontWeightAttribute, qint64(font.weight())},
                           {fontItalicAttribute, font.italic()}};
    if (!font.styleName().isEmpty())
        attributes.insert(fontStyleAttribute, font.styleName());
    if (font.pointSizeF() > 0)
        attributes.insert(fontSizeAttribute, font.pointSizeF());
    return attributes;
}

QFont TextConfigurationNode::defaultFont() const
{
    const QVariantMap attributes = dictionaryValue(defaultFontAttributesKey);
    const QString family = attributes.value(fontFamilyAttribute).toString();
    if (family.isEmpty())
        return builtInDefaultFont();

    const QVariant storedSize = attributes.value(fontSizeAttribute);
    const qreal size = isNumber(storedSize) ? storedSize.toDouble() : systemFontSize();
    if (!std::isfinite(size) || size <= 0)
        return builtInDefaultFont();

    QFont font(family);
    const QVariant weight = attributes.value(fontWeightAttribute);
    if (isNumber(weight) && weight.toInt() >= 1 && weight.toInt() <= 1000)
        font.setWeight(QFont::Weight(weight.toInt()));
    font.setItalic(attributes.value(fontItalicAttribute).toBool());
    const QString style = attributes.value(fontStyleAttribute).toString();
    if (!style.isEmpty())
        font.setStyleName(style);
    font.setPointSizeF(size);
    return font;
}

void TextConfigurationNode::setDefaultFont(const QFont& font)
{
    setValue(fontAttributes(font), defaultFontAttributesKey);
}

bool TextConfigurationNode::automaticSpellingCorrectionEnabled() const
{
    return flagValue(automaticSpellingCorrectionEnabledKey, true);
}

void TextConfigurationNode::setAutomaticSpellingCorrectionEnabled(bool enabled)
{
    setValue(enabled, automaticSpellingCorrectionEnabledKey);
}

bool TextConfigurationNode::grammarCheckingEnabled() const
{
    return flagValue(grammarCheckingEnabledKey, true);
}

void TextConfigurationNode::setGrammarCheckingEnabled(bool enabled)
{
    setValue(enabled, grammarCheckingEnabledKey);
}

QVariantMap TextConfigurationNode::defaultTextAttributes() const
{
    return dictionaryValue(defaultTextAttributesKey);
}

void TextConfigurationNode::setDefaultTextAttributes(const QVariantMap& attributes)
{
    setValue(attributes, defaultTextAttributesKey);
}
