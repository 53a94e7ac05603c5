// `scenario_builder lsp`: the language server on standard input and output. The serving thread
// handles the messages as the transport reads them, and hands each check to the check worker
// when its document's changes have paused long enough (check_schedule.h).
#pragma once

#include <iosfwd>

namespace sb {

// Serves the messages of `in` until `exit` (or the end of `in`), writing to `out`; returns the
// exit status: 0 after `shutdown` then `exit`, 1 otherwise. The thread that reads `in` is
// waited for, unless `leave_reader` (then it may still be blocked reading when this returns).
int serve_language(std::istream& in, std::ostream& out, bool leave_reader = false);

// The command: the server on the program's standard input and output.
int run_lsp();

}  // namespace sb
