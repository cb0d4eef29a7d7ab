#pragma once

namespace foundation {
class ClassRegistry;
}

// Makes the menu-bar view classes of the element kinds known by name, so that the element-kind
// table finds them in the agent.
void registerMenuBarViewClasses(foundation::ClassRegistry& registry);
