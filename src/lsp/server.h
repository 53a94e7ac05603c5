// The language server's dispatch: it takes the messages one by one, answers each request (the
// features answer from the document store), applies each notification to the store, and keeps
// the schedule of the checks that the documents' changes call for. The checks themselves are
// handed out as jobs, so that the caller can run them where it likes (lsp_run runs them on a
// thread of their own), and their outcomes come back to be published. Replies and
// notifications go out through `send`; the server itself reads and writes no stream and writes
// no file.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lsp/check_schedule.h"
#include "lsp/document_check.h"
#include "lsp/documents.h"
#include "lsp/json.h"
#include "lsp/plan_request.h"

namespace sb {

class LanguageServer {
 public:
  using Send = std::function<void(const Json&)>;
  using Clock = CheckSchedule::Clock;

  explicit LanguageServer(Send send);

  // Handles one message's text, which came at `now`: a request gets its reply (an error for a
  // message that is not JSON-RPC, an unknown method, or parameters it cannot use), a
  // notification its effect (what it cannot use is said in the editor's log). Nothing that goes
  // wrong with a message escapes.
  void handle_text(std::string_view body, Clock::time_point now = Clock::now());
  void handle(Json message, Clock::time_point now = Clock::now());

  // When the next check is due; nothing when no document waits for one.
  std::optional<Clock::time_point> next_check_due() const { return schedule_.next_due(); }
  bool has_pending() const { return !schedule_.empty(); }
  // The job of the check due first at `now`, taken out of the schedule; nothing when none is
  // due yet.
  std::optional<CheckJob> take_check(Clock::time_point now);
  // Publishes the diagnostics of a check, unless what the check read has changed since its job
  // was taken (a newer check of the document is then waiting).
  void finish_check(const CheckOutcome& outcome);
  // Checks every waiting document, due or not, one after another in this thread.
  void check_pending();

  // Says `message` in the editor's log (window/logMessage; `type` 1 error, 2 warning, 3 info).
  void log(int type, const std::string& message);

  // The exit status once `exit` came: 0 after `shutdown`, 1 without.
  std::optional<int> exit_status() const { return exit_status_; }

  const DocumentStore& documents() const { return store_; }

 private:
  void dispatch(Json& message, Clock::time_point now);
  void request(const Json& id, const std::string& method, const Json& params);
  void notification(const std::string& method, Json& params, Clock::time_point now);
  void reply(const Json& id, Json result);
  void error(const Json& id, int code, const std::string& message);
  // A message that could not be used: a request's error reply, a notification's log line.
  void failed(const Json* id, const std::string& method, int code, const std::string& why);
  void publish(const std::string& uri, std::optional<std::int64_t> version, Json diagnostics);
  // Schedules the check of every document whose diagnostics a change of `d` can change.
  void mark(const Document& d, Clock::time_point now);
  Document& document(const Json& params);
  // The syntax tree of the document's present text: the last check's, or a new reading's.
  const SyntaxTree& tree_of(Document& d);
  // The workspace's symbols whose names hold `query`.
  Json symbols(const std::string& query);

  // Answers the plan requests whose document's check is done.
  void answer_plans();

  Send send_;
  DocumentStore store_;
  CheckSchedule schedule_;
  PendingPlans plans_;
  std::string manual_;
  bool initialized_ = false;
  // The client takes the server's registration of the files it watches.
  bool watch_files_ = false;
  bool shut_down_ = false;
  std::optional<int> exit_status_;
};

}  // namespace sb
