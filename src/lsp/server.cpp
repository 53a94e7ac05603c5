/*
 * Runs a JSON-RPC language server over message bodies: handle_text parses a body, and handle
 * dispatches it to request or notification and then answers the plan requests that are ready.
 * Every reply, error, notification and log line leaves through the send_ callback. Open documents
 * live in store_, and schedule_ holds the uris whose checks are due. Notifications that change a
 * text or a file on disk call mark, which touches, re-pairs and schedules every open document
 * affected. Checks are taken with take_check and given back through finish_check, which drops
 * outcomes of an older text and publishes the rest.
 */
#include "lsp/server.h"

#include <deque>
#include <new>
#include <set>
#include <stdexcept>

#include "lsp/formatting.h"
#include "lsp/language_features.h"
#include "lsp/protocol.h"
#include "lsp/protocol_diagnostics.h"
#include "lsp/quick_fixes.h"
#include "lsp/source_files.h"
#include "model/file_names.h"
#include "platform/files.h"
#include "platform/printable_text.h"

namespace sb {
namespace {

// A message that the request cannot be answered for: its parameters are not what the method
// takes. Answered with InvalidParams.
struct BadParams : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws BadParams when the key is absent, so that dispatch answers InvalidParams rather than
// failing in some other way.
const Json& member(const Json& j, std::string_view key) {
  const Json* v = j.find(key);
  if (v == nullptr) throw BadParams("no \"" + std::string(key) + "\"");
  return *v;
}

// A present member of any other kind, a number or null included, is refused here as well.
const std::string& text_member(const Json& j, std::string_view key) {
  const Json& v = member(j, key);
  if (!v.is_string()) throw BadParams("\"" + std::string(key) + "\" is not a string");
  return v.text;
}

// A member of a message whose parts may be taken out of it.
Json& member_to_take(Json& j, std::string_view key) {
  // Called only for its throw on a missing key; the loop then finds the same member again, this
  // time as a mutable reference.
  member(j, key);
  for (auto& [name, value] : j.members) {
    if (name == key) return value;
  }
  throw BadParams("no \"" + std::string(key) + "\"");
}

// The text of a member, taken out of the message: a document's whole text is not copied.
std::string take_text(Json& j, std::string_view key) {
  // Checked first, so that a member that is not a string is refused before anything is moved out
  // of the message.
  text_member(j, key);
  return std::move(member_to_take(j, key).text);
}

// The server's capabilities as initialize returns them: positions are counted in UTF-16 units, and
// only quick fixes are offered as code actions.
Json capabilities() {
  return Json::object()
      .set("positionEncoding", Json::string("utf-16"))
      .set("textDocumentSync", Json::object()
                                   .set("openClose", Json::of(true))
                                   .set("change", Json::of(2.0)))  // incremental
      .set("hoverProvider", Json::of(true))
      .set("signatureHelpProvider",
           Json::object().set("triggerCharacters", Json::array().push(Json::string(","))))
      .set("completionProvider",
           Json::object().set("triggerCharacters", Json::array().push(Json::string("["))))
      .set("documentSymbolProvider", Json::of(true))
      .set("documentFormattingProvider", Json::of(true))
      .set("documentRangeFormattingProvider", Json::of(true))
      .set("foldingRangeProvider", Json::of(true))
      .set("definitionProvider", Json::of(true))
      .set("inlayHintProvider", Json::of(true))
      .set("workspaceSymbolProvider", Json::of(true))
      .set("documentLinkProvider", Json::object().set("resolveProvider", Json::of(false)))
      .set("codeActionProvider",
           Json::object().set("codeActionKinds", Json::array().push(Json::string("quickfix"))));
}

Json notification_message(const char* method, Json params) {
  return Json::object()
      .set("jsonrpc", Json::string("2.0"))
      .set("method", Json::string(method))
      .set("params", std::move(params));
}

// The message types of window/logMessage: 1 for an error, 2 for a warning.
constexpr int kLogError = 1;
constexpr int kLogWarning = 2;

// True when the client takes a registration of watched files from the server.
bool allows_watch_registration(const Json& params) {
  const Json* v = params.find("capabilities");
  // Walks capabilities.workspace.didChangeWatchedFiles.dynamicRegistration; a missing level, or
  // one that is not an object, gives false.
  for (const char* key : {"workspace", "didChangeWatchedFiles", "dynamicRegistration"}) {
    if (v == nullptr || !v->is_object()) return false;
    v = v->find(key);
  }
  return v != nullptr && v->kind == Json::Kind::kBool && v->boolean;
}

// The request that asks the client to report the changes on disk of the scenario files: a line
// file that appears, changes or goes changes the checks of its scenario's open train files.
Json watch_registration() {
  Json watchers = Json::array();
  // One glob for line files and one for train files, each matching in any folder.
  for (const char* glob : {"**/*_linea.txt", "**/*-.txt"}) {
    watchers.push(Json::object().set("globPattern", Json::string(glob)));
  }
  Json registration =
      Json::object()
          .set("id", Json::string("scenario-files"))
          .set("method", Json::string("workspace/didChangeWatchedFiles"))
          .set("registerOptions", Json::object().set("watchers", std::move(watchers)));
  // The request carries the id "watch-scenario-files"; the client's reply has no method, so
  // dispatch drops it unanswered.
  return Json::object()
      .set("jsonrpc", Json::string("2.0"))
      .set("id", Json::string("watch-scenario-files"))
      .set("method", Json::string("client/registerCapability"))
      .set("params",
           Json::object().set("registrations", Json::array().push(std::move(registration))));
}

}  // namespace

// The manual's address is looked up once, here, and every later diagnostic links to it.
LanguageServer::LanguageServer(Send send) : send_(std::move(send)), manual_(manual_uri()) {}

void LanguageServer::handle_text(std::string_view body, Clock::time_point now) {
  Json message;
  try {
    message = parse_json(body);
  } catch (const JsonError& e) {
    // A body that is not JSON has no id that could be read, so the error goes out with a null id.
    error(Json(), rpc::kParseError, e.what());
    return;
  } catch (const std::bad_alloc&) {
    error(Json(), rpc::kInternalError, "the message could not be read: out of memory");
    return;
  }
  handle(std::move(message), now);
}

// The inner try is needed because log itself sends a message, and a failure there must not escape
// the loop over messages.
void LanguageServer::handle(Json message, Clock::time_point now) {
  try {
    dispatch(message, now);
    answer_plans();
  } catch (...) {
    // Whatever went wrong went wrong before a reply could be made (a reply's own failure
    // included): the editor's log says so, and the server goes on with the next message.
    try {
      log(kLogError, "a message could not be handled");
    } catch (...) {
    }
  }
}

void LanguageServer::dispatch(Json& message, Clock::time_point now) {
  const Json* id = message.find("id");
  const Json* method = message.find("method");
  const Json* version = message.find("jsonrpc");
  // An absent id marks a notification; any id that is present must be a number, a string or null.
  const bool id_ok = id == nullptr || id->is_number() || id->is_string() || id->is_null();
  if (!message.is_object() || version == nullptr || version->text != "2.0" || !id_ok ||
      (method != nullptr && !method->is_string())) {
    error(id != nullptr && id_ok ? *id : Json(), rpc::kInvalidRequest,
          "not a JSON-RPC 2.0 message");
    return;
  }
  if (method == nullptr) return;  // a reply to a request of ours: none is sent
  Json no_params = Json::object();
  // Taken by reference rather than copied, so that didOpen can move a document's whole text out of
  // the message.
  Json* params =
      message.find("params") != nullptr ? &member_to_take(message, "params") : &no_params;
  try {
    if (id != nullptr) {
      request(*id, method->text, *params);
    } else {
      notification(method->text, *params, now);
    }
  } catch (const std::bad_alloc&) {
    failed(id, method->text, rpc::kInternalError, "out of memory");
  } catch (const std::exception& e) {
    // Any other standard exception, BadParams among them, is reported as InvalidParams.
    failed(id, method->text, rpc::kInvalidParams, e.what());
  } catch (...) {
    failed(id, method->text, rpc::kInternalError, "an unexpected failure");
  }
}

void LanguageServer::failed(const Json* id, const std::string& method, int code,
                            const std::string& why) {
  if (id != nullptr) {
    error(*id, code, why);
  } else {
    log(kLogError, echoed(method) + " was not applied: " + why);
  }
}

// Apart from initialize, a request is refused before initialization and after shutdown, in that
// order of tests.
void LanguageServer::request(const Json& id, const std::string& method, const Json& params) {
  if (method == "initialize") {
    initialized_ = true;
    watch_files_ = allows_watch_registration(params);
    reply(id, Json::object()
                  .set("capabilities", capabilities())
                  .set("serverInfo", Json::object()
                                         .set("name", Json::string("scenario_builder"))
                                         .set("version", Json::string(SB_VERSION))));
    return;
  }
  if (!initialized_) {
    error(id, rpc::kServerNotInitialized, "the server is not initialized");
    return;
  }
  if (shut_down_) {
    error(id, rpc::kInvalidRequest, "the server is shut down");
    return;
  }
  if (method == "shutdown") {
    shut_down_ = true;
    reply(id, Json());
  } else if (method == "textDocument/hover") {
    Document& d = document(params);
    reply(id, hover(DocumentSyntax(d, tree_of(d)), rpc::position_from(member(params, "position")),
                    d.published, d.track));
  } else if (method == "textDocument/signatureHelp") {
    Document& d = document(params);
    reply(id, signature_help(DocumentSyntax(d, tree_of(d)),
                             rpc::position_from(member(params, "position"))));
  } else if (method == "textDocument/completion") {
    Document& d = document(params);
    reply(id, completion(DocumentSyntax(d, tree_of(d)),
                         rpc::position_from(member(params, "position"))));
  } else if (method == "textDocument/documentSymbol") {
    Document& d = document(params);
    reply(id, document_symbols(DocumentSyntax(d, tree_of(d))));
  } else if (method == "textDocument/formatting" || method == "textDocument/rangeFormatting") {
    Document& d = document(params);
    std::optional<LineSpan> lines;
    if (method == "textDocument/rangeFormatting") {
      const Json& range = member(params, "range");
      const TextPosition start = rpc::position_from(member(range, "start"));
      const TextPosition end = rpc::position_from(member(range, "end"));
      // A range that ends at the start of a line does not take that line.
      lines = LineSpan{start.line,
                       end.character == 0 && end.line > start.line ? end.line - 1 : end.line};
    }
    FormattingResult formatted = formatting_edits(store_, d, lines);
    // A refusal still gives a reply, with whatever edits were produced; the reason goes to the log
    // as a warning.
    if (!formatted.refused.empty()) log(kLogWarning, d.path + ": " + formatted.refused);
    reply(id, std::move(formatted.edits));
  } else if (method == "textDocument/foldingRange") {
    Document& d = document(params);
    reply(id, folding_ranges(DocumentSyntax(d, tree_of(d))));
  } else if (method == "textDocument/definition") {
    Document& d = document(params);
    const TextPosition at = rpc::position_from(member(params, "position"));
    // Computed before the kind test, so that the train file's trees are read again when stale; the
    // test below then sees d.trees as they now stand.
    const SyntaxTree& own = tree_of(d);
    if (d.name.kind != SourceKind::kTrain || d.trees == nullptr) {
      reply(id, Json());
      return;
    }
    // The line file as the train file's last reading read it: the open document's text, or
    // the file's bytes as the editor would show them.
    const Document* line = store_.line_document(d);
    // Kept on this frame, since line may point to it until the reply is sent.
    Document on_disk;
    if (line == nullptr) {
      on_disk.uri = uri_of_path(d.name.folder + line_file_leaf(d.name.scenario));
      on_disk.text = from_file_text(d.trees->line.text());
      line = &on_disk;
    }
    reply(id,
          definition(DocumentSyntax(d, own), at, DocumentSyntax(*line, d.trees->line), line->uri));
  } else if (method == "textDocument/inlayHint") {
    Document& d = document(params);
    const Json& range = member(params, "range");
    reply(id, inlay_hints(DocumentSyntax(d, tree_of(d)),
                          rpc::position_from(member(range, "start")).line,
                          rpc::position_from(member(range, "end")).line));
  } else if (method == "workspace/symbol") {
    reply(id, symbols(text_member(params, "query")));
  } else if (method == "textDocument/documentLink") {
    Document& d = document(params);
    // The link goes to the open line document when there is one. Otherwise a train file links to
    // the line file on disk, but only when that path is an ordinary file.
    const std::string leaf = line_file_leaf(d.name.scenario);
    std::string target;
    if (const Document* line = store_.line_document(d)) {
      target = line->uri;
    } else if (d.name.kind == SourceKind::kTrain &&
               file_kind(d.name.folder + leaf) == FileKind::kOrdinary) {
      target = uri_of_path(d.name.folder + leaf);
    }
    reply(id, document_links(DocumentSyntax(d, tree_of(d)), target, leaf));
  } else if (method == kPlanMethod) {
    // No reply is made here; answer_plans replies once plans_.ready reports this request as ready.
    plans_.add(id, document(params).uri);  // answered after the document's check
  } else if (method == "textDocument/codeAction") {
    document(params);  // the document must be open
    // The actions come from the diagnostics that the client sends back in the request, not from
    // those stored on the document.
    reply(id, quick_fixes(member(member(params, "context"), "diagnostics")));
  } else {
    error(id, rpc::kMethodNotFound, "unknown method " + echoed(method));
  }
}

void LanguageServer::notification(const std::string& method, Json& params, Clock::time_point now) {
  if (method == "exit") {
    // The exit status is 0 only when shutdown came first. Exit is honoured even before initialize.
    exit_status_ = shut_down_ ? 0 : 1;
    return;
  }
  // Every other notification is dropped without a log line before initialize or after shutdown.
  if (!initialized_ || shut_down_) return;
  if (method == "initialized") {
    if (watch_files_) send_(watch_registration());
  } else if (method == "textDocument/didOpen") {
    Json& item = member_to_take(params, "textDocument");
    // The text is moved out of the message, which is why params reaches here as a mutable
    // reference.
    std::string text = take_text(item, "text");
    mark(
        store_.open(text_member(item, "uri"), std::move(text), rpc::whole(member(item, "version"))),
        now);
  } else if (method == "textDocument/didChange") {
    const Json& item = member(params, "textDocument");
    const std::string& uri = text_member(item, "uri");
    // A version that is missing or not a number leaves the change without one.
    std::optional<std::int64_t> version;
    if (const Json* v = item.find("version"); v != nullptr && v->is_number()) {
      version = rpc::whole(*v);
    }
    try {
      if (const Document* d = store_.change(uri, member(params, "contentChanges"), version)) {
        mark(*d, now);
      }
    } catch (const ChangeRefused& e) {
      const Document* d = store_.find(uri);
      log(kLogError, "the change of " + echoed(uri) + " was refused, and the document stays " +
                         "at version " + std::to_string(d != nullptr ? d->version : 0) + ": " +
                         e.what());
    }
  } else if (method == "textDocument/didClose") {
    const std::string uri = text_member(member(params, "textDocument"), "uri");
    // Closing a document that is not open does nothing at all.
    const std::optional<Document> closed = store_.close(uri);
    if (!closed) return;
    schedule_.forget(uri);
    // A closed file's diagnostics go; its scenario's train files read the disk copy now.
    publish(uri, std::nullopt, Json::array());
    mark(*closed, now);
  } else if (method == "workspace/didChangeWatchedFiles") {
    // A file created, changed or deleted on disk: a line file among them can pair with, or
    // be read by, the train files of its folder.
    for (const Json& change : member(params, "changes").items) {
      // A document made from the uri alone, so that mark can find what depends on it; a uri that
      // is not a file path gives an empty path to source_name.
      Document file;
      file.uri = text_member(change, "uri");
      file.name = source_name(path_of_uri(file.uri).value_or(""));
      mark(file, now);
    }
  }
}

// The document itself is not touched here, only the others it affects; documents that are not open
// are skipped.
void LanguageServer::mark(const Document& d, Clock::time_point now) {
  for (const std::string& uri : store_.affected_by(d)) {
    Document* affected = store_.find(uri);
    if (affected == nullptr) continue;
    if (uri != d.uri) store_.touch(*affected);  // what its check reads has changed
    // A line file that opened, closed or changed may pair with the train file now.
    store_.pair(*affected);
    schedule_.changed(uri, now);
  }
}

std::optional<CheckJob> LanguageServer::take_check(Clock::time_point now) {
  // Uris whose documents have closed since they were scheduled are skipped, and the loop goes on
  // to the next due one.
  while (const std::optional<std::string> uri = schedule_.take_due(now)) {
    Document* d = store_.find(*uri);
    if (d == nullptr) continue;
    // A line file saved or deleted meanwhile may pair the train file with another one now.
    store_.pair(*d);
    return check_job(store_, *d);
  }
  return std::nullopt;
}

void LanguageServer::finish_check(const CheckOutcome& outcome) {
  Document* d = store_.find(outcome.uri);
  // An outcome whose stamp differs from the document's was checked against an older text, so it is
  // dropped; a later check will follow.
  if (d == nullptr || d->stamp != outcome.stamp) return;
  std::vector<Json> diagnostics = document_diagnostics(*d, outcome, manual_);
  Json list = Json::array();
  // Copied into the message before the vector is moved into published, because both are needed.
  list.items = diagnostics;
  d->published = std::move(diagnostics);
  d->track = outcome.checked.track;
  d->trees = outcome.checked.trees;
  d->tree_stamp = d->stamp;
  publish(d->uri, d->version, std::move(list));
  answer_plans();
}

void LanguageServer::answer_plans() {
  if (plans_.empty()) return;
  // Each request is answered in its own try, so a plan that fails to draw still lets the others be
  // answered.
  for (const PendingPlans::Request& r : plans_.ready(store_, schedule_)) {
    const Document* d = store_.find(r.uri);
    try {
      if (d == nullptr) {
        error(r.id, rpc::kRequestFailed, "the document " + echoed(r.uri) + " was closed");
      } else {
        reply(r.id, plan_result(store_, *d));
      }
    } catch (const PlanUnavailable& e) {
      error(r.id, rpc::kRequestFailed, e.what());
    } catch (const std::bad_alloc&) {
      error(r.id, rpc::kInternalError, "the plan could not be drawn: out of memory");
    } catch (const std::exception& e) {
      error(r.id, rpc::kInternalError, std::string("the plan could not be drawn: ") + e.what());
    }
  }
}

Json LanguageServer::symbols(const std::string& query) {
  // Every open document, and the line file on disk of each open train file whose line file is
  // not open; each file once.
  std::vector<std::string> uris;
  for (const auto& [uri, d] : store_.all()) uris.push_back(uri);
  // Deques, because emplace_back on a deque keeps earlier elements in place, and files holds
  // pointers to them.
  std::deque<Document> on_disk;
  std::deque<DocumentSyntax> syntaxes;
  std::vector<SymbolSource> files;
  // Holds the open uris from the start, so a line file read from disk is added once, even when
  // several train files share it.
  std::set<std::string> seen(uris.begin(), uris.end());
  for (const std::string& uri : uris) {
    Document& d = *store_.find(uri);
    const SyntaxTree& own = tree_of(d);
    files.push_back({&syntaxes.emplace_back(d, own), uri});
    // Skipped when the train file has no trees yet, when the line file was read to no field, or
    // when the line file is open and already listed.
    if (d.name.kind != SourceKind::kTrain || d.trees == nullptr ||
        d.trees->line.field_count() == 0 || store_.line_document(d) != nullptr) {
      continue;
    }
    Document& line = on_disk.emplace_back();
    line.uri = uri_of_path(d.name.folder + line_file_leaf(d.name.scenario));
    if (!seen.insert(line.uri).second) continue;
    line.name = source_name(d.name.folder + line_file_leaf(d.name.scenario));
    line.text = from_file_text(d.trees->line.text());
    files.push_back({&syntaxes.emplace_back(line, d.trees->line), line.uri});
  }
  return workspace_symbols(files, query);
}

const SyntaxTree& LanguageServer::tree_of(Document& d) {
  // A tree from another stamp belongs to another text, and positions in it would not match the
  // editor's; the check runs synchronously here.
  if (d.trees == nullptr || d.tree_stamp != d.stamp) {
    // The last check read other texts: the document is read again, in this thread, for a tree
    // of the text the editor's positions refer to.
    d.trees = run_check(check_job(store_, d)).checked.trees;
    d.tree_stamp = d.stamp;
  }
  // Returned when no check has given trees, so that callers always get a tree to read, though an
  // empty one.
  static const SyntaxTree kNone;
  if (d.trees == nullptr) return kNone;
  return d.name.kind == SourceKind::kLine ? d.trees->line : d.trees->train;
}

void LanguageServer::check_pending() {
  // The largest time point makes every scheduled check due, so the loop runs checks until none are
  // left.
  const Clock::time_point always = Clock::time_point::max();
  while (std::optional<CheckJob> job = take_check(always)) finish_check(run_check(std::move(*job)));
}

void LanguageServer::publish(const std::string& uri, std::optional<std::int64_t> version,
                             Json diagnostics) {
  Json params = Json::object().set("uri", Json::string(uri));
  // A version is sent only with diagnostics from a check, which belong to that version of the
  // text.
  if (version) params.set("version", Json::of(static_cast<double>(*version)));
  params.set("diagnostics", std::move(diagnostics));
  send_(notification_message("textDocument/publishDiagnostics", std::move(params)));
}

void LanguageServer::log(int type, const std::string& message) {
  send_(notification_message("window/logMessage",
                             Json::object()
                                 .set("type", Json::of(static_cast<double>(type)))
                                 .set("message", Json::string(message))));
}

// A request about a document that is not open throws BadParams, and dispatch answers it with
// InvalidParams.
Document& LanguageServer::document(const Json& params) {
  const std::string& uri = text_member(member(params, "textDocument"), "uri");
  Document* d = store_.find(uri);
  if (d == nullptr) throw BadParams("the document " + echoed(uri) + " is not open");
  return *d;
}

// The id is echoed as the client sent it, whether a number or a string.
void LanguageServer::reply(const Json& id, Json result) {
  send_(Json::object()
            .set("jsonrpc", Json::string("2.0"))
            .set("id", id)
            .set("result", std::move(result)));
}

// Used for parse errors as well, with a null id when the request's id is unknown.
void LanguageServer::error(const Json& id, int code, const std::string& message) {
  send_(Json::object()
            .set("jsonrpc", Json::string("2.0"))
            .set("id", id)
            .set("error", Json::object()
                              .set("code", Json::of(static_cast<double>(code)))
                              .set("message", Json::string(message))));
}

}  // namespace sb
