// The lock of a run that only reads a folder's files: shared with other readers, never with a
// run that writes, and taken only once a set of files that a killed run left half replaced
// there is complete again.
#pragma once

#include <functional>
#include <string>

#include "platform/folder_lock.h"

namespace sb {

// Locks `folder` (empty: the current one) for reading; `on_wait` is called when another run
// holds it and this one waits. A set left half replaced is completed first, under the lock a
// writer takes, and `on_completed` is given the account of it. Throws PlatformError when the
// folder cannot be locked or the set completed.
FolderLock lock_for_reading(const std::string& folder, const std::function<void()>& on_wait,
                            const std::function<void(const std::string&)>& on_completed);

}  // namespace sb
