#pragma once

#include <functional>

#include "sheet/named_edit.h"
#include "sheet/spread/spread_request.h"

// The spread as an edit, defined once: its command-line words, its window text, and its
// NamedEdit, whose label names the kind ("Make costumes distinct").
namespace sheet::edits {

inline constexpr EditCommandWords kSpreadCommand{
    "spread",
    "new colours for the costumes (or, with --portraits, the looks) so that no two look alike "
    "under normal vision or a colour vision deficiency (like \"Make distinct...\")"};
inline constexpr const char* kMakeDistinctText = "Make distinct\u2026";

// The undo step's name of a spread of `kind`.
const char* spreadLabel(SpreadKind kind);

// The spread of `request` over whatever bytes the edit is given; `heard` hears each result.
NamedEdit spread(const SpreadRequest& request, std::function<void(const SpreadResult&)> heard = {});

}  // namespace sheet::edits
