#pragma once

struct sqlite3;

namespace sources {

// The word splitter of the full-text index files (TextWords), made known to one SQLite
// connection under the name `name`. Every connection that opens an index file needs it.
namespace FullTextTokenizer {

inline constexpr const char* name = "lorvendale_words";

// False when the connection offers no full-text module.
bool registerWith(sqlite3* connection);

} // namespace FullTextTokenizer

} // namespace sources
