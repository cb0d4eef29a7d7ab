#pragma once

namespace foundation {
class ClassRegistry;
}

// Registers the settings views of the element kinds, so that the registry's
// "ConfigurationViewControllerClass" names find them.
void registerElementConfigurationViewClasses(foundation::ClassRegistry& registry);
