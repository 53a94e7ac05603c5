// The quick fixes of a document: the fixes that the diagnostics carry, as code actions. A
// diagnostic published by this server carries its fixes in its `data`; nothing is read from
// its message.
#pragma once

#include "lsp/json.h"

namespace sb {

// The code actions for `diagnostics` (those of the request's context): one for each fix that
// one of them carries, the fixes that are certainly meant marked as preferred.
Json quick_fixes(const Json& diagnostics);

}  // namespace sb
