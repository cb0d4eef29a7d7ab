#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

#include <memory>

class ElementConfigurationViewController;
class ElementInfo;

// The pages of the set-up wizard: one per kind of the page layout that cannot work before the
// user has configured it, each made by the kind's factory. A kind's factory is its own
// configuration view (the registry's class in the running program); a kind without one in the
// program may have a plain set-up page here that edits the same settings.
namespace SetupWizardPages {

// The class whose instances set up the kind: its configuration view, or else its plain page;
// none when the kind has neither.
const QMetaObject* pageClass(const ElementInfo& info);

// A new page for the kind, not yet given its settings; none when it has no page class.
std::unique_ptr<ElementConfigurationViewController> makePage(const ElementInfo& info);

// Whether the kind's page class says the kind still needs configuring.
bool requiresConfiguration(const ElementInfo& info);

// The kinds of the page layout ("defaultElements"), in its order, that need configuring. An
// entry whose kind is unknown is logged and left out.
QList<ElementInfo*> kindsRequiringConfiguration();

} // namespace SetupWizardPages
