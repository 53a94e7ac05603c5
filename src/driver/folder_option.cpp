/*
 * Checks the folder options and takes the folder locks, printing a waiting notice through
 * waiting_for while another run holds the folder. A writing lock, once held, completes a
 * half-replaced compiled set and prints that account; the reading lock hands say to
 * lock_for_reading for the same report.
 */
#include "driver/folder_option.h"

#include <functional>
#include <iostream>

#include "compiler/reading_lock.h"
#include "compiler/replacement_record.h"
#include "platform/files.h"
#include "platform/printable_text.h"

namespace sb {

bool require_folder(const std::string& folder, const char* option, const DiagnosticStyle& style) {
  if (is_folder(folder)) return true;
  const std::string failure = "no such folder for " + std::string(option) + ": " + echoed(folder);
  // An empty diagnostics list with the failure text prints the message alone, in the given style.
  report_diagnostics(std::vector<Diagnostic>{}, style, std::cerr, &failure);
  return false;
}

namespace {

// Says on standard error that the run waits for another one.
std::function<void()> waiting_for(const std::string& folder) {
  return [&folder] {
    // An empty folder is named "." in the notice.
    std::cerr << "scenario_builder: another run is writing into the folder "
              << echoed(folder.empty() ? "." : folder) << "; waiting for it to finish\n";
  };
}

void say(const std::string& account) {
  std::cerr << account << "\n";
}

}  // namespace

FolderLock lock_folder(const std::string& folder) {
  FolderLock lock(folder, waiting_for(folder), FolderUse::kWriting);
  // Completion runs only once the lock is held, so no other writer can touch the set meanwhile.
  if (const auto account = complete_interrupted_replacement(folder)) say(*account);
  return lock;
}

FolderLock lock_folder_for_reading(const std::string& folder) {
  return lock_for_reading(folder, waiting_for(folder), say);
}

}  // namespace sb
