// The plan of the scenario an open document belongs to, drawn from the editor's texts as they
// are, saved or not: `scenarioBuilder/plan`. The texts are compiled in memory as `compile`
// would compile them, and every object drawn is linked to the line of the document that
// placed it. A request waits for the check of its document's latest text and is answered
// after it, so that drawing never holds the diagnostics back.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lsp/check_schedule.h"
#include "lsp/documents.h"
#include "lsp/json.h"

namespace sb {

inline constexpr const char* kPlanMethod = "scenarioBuilder/plan";

// Why no plan can be drawn from the texts (a line file without a route, a document that is
// not a scenario file), said for the author.
struct PlanUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The plan of `d`'s scenario: {"html": the page that `plan -o FILE.html` writes, "scene": the
// scene's JSON text alone (for a page already shown, to redraw it keeping its view), "files":
// the paths the objects' links name, "note": which files are linked or why none}. Throws
// PlanUnavailable.
Json plan_result(const DocumentStore& store, const Document& d);

// The plan requests that wait for their document's check.
class PendingPlans {
 public:
  struct Request {
    Json id;
    std::string uri;
  };

  void add(Json id, std::string uri) { waiting_.push_back({std::move(id), std::move(uri)}); }
  bool empty() const { return waiting_.empty(); }
  // Takes out the requests that can be answered now: their document is closed, or the check
  // of its present text is done and no other waits in `schedule`.
  std::vector<Request> ready(const DocumentStore& store, const CheckSchedule& schedule);

 private:
  std::vector<Request> waiting_;
};

}  // namespace sb
