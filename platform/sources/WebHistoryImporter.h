#pragma once

#include "FileContentType.h"

namespace sources {

// History entries kept one per file (".webhistory"): a property list with the page's "URL"
// and its title under "Name"; the visit is the file's modification time.
class WebHistoryImporter final : public MetadataImporter {
public:
    std::optional<QVariantMap> importAttributes(const QString& path) const override;
};

} // namespace sources
