#pragma once
// Format versions and the steps that bring an older template up to the
// current one. Each step turns the element tree of version N into version
// N + 1 before the reader sees it, so the reader only knows the current form.
// Version 1 is the first format; a step is added here whenever the format
// changes in a way the current reader cannot read.

#include "io/xml_tree.h"
#include "model/diagnostics.h"

#include <functional>
#include <vector>

namespace sestava::io {

inline constexpr int kFormatVersion = 1;

struct Migration {
    int fromVersion = 0; // the step turns fromVersion into fromVersion + 1
    // Rewrites the tree in place; notes what it changed or could not keep
    // (warnings) in the diagnostics.
    std::function<void(XmlElement& root, Diagnostics& diagnostics)> apply;
};

// The steps of this program's formats, oldest first.
const std::vector<Migration>& formatMigrations();

// Applies the steps from `fromVersion` up to `toVersion` in order and sets
// the root's version attribute. False (with an error) when a step is missing.
bool migrate(XmlElement& root, int fromVersion, int toVersion, const std::vector<Migration>& steps,
             Diagnostics& diagnostics);

} // namespace sestava::io
