#include "compiler/reading_lock.h"

#include "compiler/replacement_record.h"

namespace sb {

FolderLock lock_for_reading(const std::string& folder, const std::function<void()>& on_wait,
                            const std::function<void(const std::string&)>& on_completed) {
  FolderLock lock(folder, on_wait, FolderUse::kReading);
  if (!replacement_pending(folder)) return lock;
  // Completing the set writes: the shared lock is let go, and the writer's taken.
  { const FolderLock let_go = std::move(lock); }
  lock = FolderLock(folder, on_wait, FolderUse::kWriting);
  if (const auto account = complete_interrupted_replacement(folder)) on_completed(*account);
  return lock;
}

}  // namespace sb
