// `check --fix [--dry-run]`: the fixes that diagnostics mark as certainly meant, made in the
// author's text files, then the check of what is left.
#pragma once

#include "driver/options.h"

namespace sb {

// Reads the scenario's two text files, checks them in memory and makes their applicable
// fixes, again until no fix is left (a fix may reveal another: a missing [generale] hides a
// misspelt keyword under it). Each changed file is replaced whole, durably, or not at all;
// then the scenario is checked as `check` does, and its status returned. With --dry-run
// nothing is written: the changes go to standard output as a unified diff, and the status is
// 1 when a file would change, 0 when none would.
int run_check_fix(const Options& o);

}  // namespace sb
