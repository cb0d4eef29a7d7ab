#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <optional>

class KSMTokenField;
class QCompleter;
class QLineEdit;
class QMenu;
class QStringListModel;

// What a token field asks of the one who fills it. Every question has an answer that leaves the
// field to itself.
class KSMTokenFieldDelegate {
public:
    virtual ~KSMTokenFieldDelegate() = default;

    // The object a token typed or set as this text stands for; an invalid answer keeps the text.
    virtual QVariant representedObjectForEditingString(KSMTokenField& field, const QString& editingString);
    // The token's text; none shows a text object as itself and any other object as nothing.
    virtual std::optional<QString> displayStringForRepresentedObject(KSMTokenField& field, const QVariant& object);
    // The text that stands for the token in the string value; none takes the display string.
    virtual std::optional<QString> editingStringForRepresentedObject(KSMTokenField& field, const QVariant& object);
    // Completions of the text being typed; selectedIndex, -1 for none, is preselected.
    virtual QStringList completionsForSubstring(KSMTokenField& field, const QString& substring, int& selectedIndex);
    virtual bool hasMenuForRepresentedObject(KSMTokenField& field, const QVariant& object);
    // A new menu; the field shows it below the token and deletes it after it closed.
    virtual QMenu* menuForRepresentedObject(KSMTokenField& field, const QVariant& object);
    // The token's fill; none for the field's own.
    virtual std::optional<QColor> backgroundColorForRepresentedObject(KSMTokenField& field, const QVariant& object);
};

// A field of tokens: each token shows a represented object, typed text becomes a token at a
// comma, and the field's string value joins the tokens' texts with splitString(). Editing begins
// at the first change the user makes and ends when the focus leaves the field or Return is
// pressed on an empty entry; the pending text becomes a token first.
class KSMTokenField : public QWidget {
    Q_OBJECT
public:
    explicit KSMTokenField(QWidget* parent = nullptr);
    ~KSMTokenField() override;

    KSMTokenFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(KSMTokenFieldDelegate* delegate);

    // The field's height follows its tokens at its width.
    bool autoFitHeight() const { return m_autoFitHeight; }
    void setAutoFitHeight(bool autoFit);

    // The separator of the string value. A control character, so that names that hold commas or
    // line breaks stay one token; the typed comma only ends a token while typing.
    static QString splitString();

    // The tokens' texts joined by splitString(); the text still being typed is not part of it.
    QString stringValue() const;
    // One token per part, each asked of the delegate; the text being typed is dropped.
    void setStringValue(const QString& value);
    QVariantList objectValue() const;
    // One token per object, as it stands; the delegate is asked only for texts, menus and colours.
    void setObjectValue(const QVariantList& objects);

    bool isEditing() const { return m_editing; }
    // Ends editing without a notice, dropping what is being typed.
    void abortEditing();
    // Asks the delegate again for the tokens' texts, menus and colours.
    void setNeedsDisplay(bool needsDisplay = true);

    // The parts, for the ones who drive the field.
    QLineEdit* editor() const { return m_editor; }
    int tokenCount() const { return int(m_tokens.size()); }
    QString tokenText(int index) const;
    QRect tokenRect(int index) const;
    bool tokenHasMenu(int index) const;
    // The fill the token is drawn with.
    QColor tokenColor(int index) const;
    std::optional<int> selectedToken() const { return m_selected; }
    // Opens the token's menu below it; the menu, or none when the token offers none.
    QMenu* showMenuForToken(int index);
    // The completions offered for the text being typed.
    QStringList offeredCompletions() const;
    int preselectedCompletion() const { return m_preselected; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textDidBeginEditing();
    void textDidEndEditing();
    // Tokens, typed text or focus changed.
    void contentChanged();
    // The height it fitted itself to.
    void heightFitted(int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Token {
        QVariant object;
        QString text;
        bool hasMenu = false;
        QRect rect;
    };
    struct Arrangement {
        QList<QRect> tokens;
        QRect editor;
        int height = 0;
    };

    Token makeToken(const QVariant& object);
    void describe(Token& token);
    Arrangement arrange(int width) const;
    void relayout();
    void beginEditingIfNeeded();
    void endEditing();
    void commitTypedText();
    void typedTextEdited(const QString& text);
    void updateCompletions();
    void completionChosen(const QString& completion);
    void removeToken(int index);
    void editToken(int index);
    std::optional<int> tokenAt(const QPoint& point) const;
    bool handleEditorKey(QKeyEvent* event);
    QString textForString(const QVariant& object) const;

    KSMTokenFieldDelegate* m_delegate = nullptr;
    KSMTokenFieldDelegate m_ownDelegate;
    QList<Token> m_tokens;
    QLineEdit* m_editor = nullptr;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_completions = nullptr;
    int m_preselected = -1;
    std::optional<int> m_selected;
    bool m_editing = false;
    bool m_autoFitHeight = false;
    bool m_fitting = false;
};
