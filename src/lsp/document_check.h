// The check of one open document, in three steps: the texts it reads, taken from the document
// store (a job); the check itself, which touches nothing but its job and so can run on a thread
// of its own; and the diagnostics of its outcome that belong on the document.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "lsp/documents.h"
#include "lsp/json.h"
#include "lsp/scenario_check.h"
#include "lsp/source_files.h"

namespace sb {

struct CheckJob {
  std::string uri;
  std::uint64_t stamp = 0;  // the document's, when the job was taken
  SourceName name;          // the document's
  std::string line;         // the line name whose train file the check reads
  bool line_open = false;   // the scenario's line file is an open document
  // The open documents the check reads instead of their files, by leaf name, as the editor
  // holds them (UTF-8).
  std::unordered_map<std::string, std::string> texts;
};

struct CheckOutcome {
  std::string uri;
  std::uint64_t stamp = 0;
  SourceName name;
  bool line_open = false;
  CheckedPair checked;
};

// The job of checking `d` as the store holds it now.
CheckJob check_job(const DocumentStore& store, const Document& d);

// How a scenario is checked from its texts (check_scenario_texts).
using ScenarioCheck = CheckedPair (*)(const std::string& folder, const std::string& scenario,
                                      const std::string& line,
                                      std::unordered_map<std::string, std::string> texts);

// Runs a job. Nothing escapes it: a failure of the check, whatever it is, becomes a diagnostic.
CheckOutcome run_check(CheckJob job, ScenarioCheck check = check_scenario_texts) noexcept;

// The diagnostics of an outcome that belong on the document `d` (the one checked, with the
// text checked), in the protocol's form: its own file's, and, when its scenario's line file is
// not open, the line file's at its start with their place in their message. After them, when
// the limits left some out, one item that says how many. A document whose name tells no kind
// of scenario file gets one item that says which names the two kinds take.
std::vector<Json> document_diagnostics(const Document& d, const CheckOutcome& outcome,
                                       const std::string& manual);

}  // namespace sb
