#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QTimer>

#include <chrono>

class QMenu;

// The toolbar's search field. It asks for a search a moment after the user stops typing, at
// once on Return and when the user empties it, never when the program sets its text. The texts
// it held when the user left it are its recent searches, latest first, offered from the
// magnifier at its left.
class SearchTextField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int maximumRecentSearches = 10;
    static constexpr std::chrono::milliseconds typingPause{250};

    explicit SearchTextField(QWidget* parent = nullptr);

    const QStringList& recentSearches() const { return m_recentSearches; }
    void setRecentSearches(const QStringList& searches);
    // The list with the text first and no second copy of it further down.
    static QStringList recentSearchesWith(const QStringList& searches, const QString& text);

    // The magnifier's menu of recent searches.
    QMenu* recentSearchesMenu() const { return m_recentSearchesMenu; }

Q_SIGNALS:
    // The field's action.
    void searchRequested();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textEditedByUser(const QString& text);
    void fillRecentSearchesMenu();

    QTimer m_typingPause;
    QStringList m_recentSearches;
    QMenu* m_recentSearchesMenu;
};
