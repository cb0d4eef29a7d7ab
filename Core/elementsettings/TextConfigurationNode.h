#pragma once

#include "TypedElementConfigurationNode.h"

#include <QFont>

// The settings of the text entry: its default font and text attributes, and the checks that
// run while the user writes.
class TextConfigurationNode : public TypedElementConfigurationNode {
    Q_OBJECT
    Q_PROPERTY(QFont defaultFont READ defaultFont WRITE setDefaultFont)
    Q_PROPERTY(bool automaticSpellingCorrectionEnabled READ automaticSpellingCorrectionEnabled WRITE setAutomaticSpellingCorrectionEnabled)
    Q_PROPERTY(bool grammarCheckingEnabled READ grammarCheckingEnabled WRITE setGrammarCheckingEnabled)
    Q_PROPERTY(QVariantMap defaultTextAttributes READ defaultTextAttributes WRITE setDefaultTextAttributes)
public:
    static inline const QString defaultFontAttributesKey = QStringLiteral("DefaultFontAttributes");
    static inline const QString automaticSpellingCorrectionEnabledKey = QStringLiteral("AutomaticSpellingCorrectionEnabledKey");
    static inline const QString grammarCheckingEnabledKey = QStringLiteral("GrammarCheckingEnabledKey");
    static inline const QString defaultTextAttributesKey = QStringLiteral("DefaultTextAttributesKey");

    // The keys of a stored font's attribute dictionary.
    static inline const QString fontFamilyAttribute = QStringLiteral("Family");
    static inline const QString fontStyleAttribute = QStringLiteral("Style");
    static inline const QString fontWeightAttribute = QStringLiteral("Weight");
    static inline const QString fontItalicAttribute = QStringLiteral("Italic");
    static inline const QString fontSizeAttribute = QStringLiteral("Size");

    static inline const QString preferredFontFamily = QStringLiteral("Helvetica");

    Q_INVOKABLE explicit TextConfigurationNode(const QString& userDefaultsKey, QObject* parent = nullptr);

    // The font of a new text: "Helvetica" at the system font size, or the system font of that
    // size where "Helvetica" is not installed.
    static QFont builtInDefaultFont();
    // The size of the system font in points.
    static qreal systemFontSize();
    // The attribute dictionary that stands for the font.
    static QVariantMap fontAttributes(const QFont& font);

    QFont defaultFont() const;
    void setDefaultFont(const QFont& font);
    bool automaticSpellingCorrectionEnabled() const;
    void setAutomaticSpellingCorrectionEnabled(bool enabled);
    bool grammarCheckingEnabled() const;
    void setGrammarCheckingEnabled(bool enabled);
    QVariantMap defaultTextAttributes() const;
    void setDefaultTextAttributes(const QVariantMap& attributes);
};
