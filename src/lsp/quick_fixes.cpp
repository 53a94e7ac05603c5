/*
 * Turns the fixes carried in each diagnostic's data.fixes into quickfix code actions, one per fix.
 * Each action names only the diagnostic it came from and holds the fix's changes as its workspace
 * edit.
 */
#include "lsp/quick_fixes.h"

#include <string>

namespace sb {

Json quick_fixes(const Json& diagnostics) {
  Json actions = Json::array();
  for (const Json& diagnostic : diagnostics.items) {
    const Json* data = diagnostic.find("data");
    const Json* fixes = data != nullptr ? data->find("fixes") : nullptr;
    if (fixes == nullptr) continue;
    for (const Json& fix : fixes->items) {
      const Json* title = fix.find("title");
      const Json* changes = fix.find("changes");
      // A fix without a string title, or without an object of changes, is skipped silently rather
      // than refused.
      if (title == nullptr || !title->is_string() || changes == nullptr || !changes->is_object()) {
        continue;
      }
      const Json* applicable = fix.find("applicable");
      actions.push(Json::object()
                       .set("title", *title)
                       .set("kind", Json::string("quickfix"))
                       .set("diagnostics", Json::array().push(diagnostic))
                       .set("isPreferred", Json::of(applicable != nullptr && applicable->boolean))
                       .set("edit", Json::object().set("changes", *changes)));
    }
  }
  return actions;
}

}  // namespace sb
