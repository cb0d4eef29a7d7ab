#pragma once

#include "MacOS/search/page/SearchEditing.h"
#include "platform/appkit/PredicateEditor.h"
#include "platform/appkit/ViewController.h"
#include "platform/objectstore/Observation.h"

#include <QDate>
#include <QPointer>

class PredicateSearch;

// The criteria strip at the top of a saved search's page: the search's predicate as rows of
// criteria under one compound row. Every change the user makes is written straight into the
// search, which the search engine then evaluates again; the strip grows and shrinks with its
// rows.
class SearchEditViewController : public appkit::ViewController, public SearchCriteriaEditing {
    Q_OBJECT
public:
    // Around the editor.
    static constexpr int margin = 6;

    Q_INVOKABLE explicit SearchEditViewController(QObject* parent = nullptr);
    ~SearchEditViewController() override;

    bool initWithSearch(Search* search) override;

    PredicateSearch* search() const { return m_search; }
    appkit::PredicateEditor* predicateEditor() const { return m_predicateEditor; }
    // The date a new date criterion shows before the rows are looked at again: 1 January 1970.
    const QDate& templateDate() const { return m_templateDate; }

    // The rows changed: date criteria still on the template date show today, and the strip
    // takes the rows' height.
    void ruleEditorRowsDidChange();
    // The keyboard goes to the controls of the first criterion.
    void makeFirstResponder();
    void done() {}
    void dispose() override;

    // The criteria the editor offers, with the texts of this class's strings table.
    QList<appkit::PredicateEditorRowTemplate> rowTemplates() const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void layoutEditor();
    void editorValueChanged();
    void searchPredicateChanged();

    PredicateSearch* m_search = nullptr;
    bool m_awaked = false;
    QDate m_templateDate;
    QPointer<appkit::PredicateEditor> m_predicateEditor;
    store::Observation m_predicateObservation;
};
