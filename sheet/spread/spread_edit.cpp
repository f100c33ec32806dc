/*
 * Makes the spread a named edit: a label chosen by kind, a fixed message, and the change built by
 * spreadChange.
 */
#include "sheet/spread/spread_edit.h"

#include <utility>

#include "sheet/spread/spread.h"

namespace sheet::edits {

const char* spreadLabel(SpreadKind kind) {
    // Every kind other than Looks gets the costumes label.
    return kind == SpreadKind::Looks ? kSpreadLooksLabel : kSpreadCostumesLabel;
}

NamedEdit spread(const SpreadRequest& request, std::function<void(const SpreadResult&)> heard) {
    return {spreadLabel(request.kind), "new colours written",
            spreadChange(request, std::move(heard))};
}

}  // namespace sheet::edits
