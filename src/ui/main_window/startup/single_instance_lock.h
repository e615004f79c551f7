#pragma once
// One running program per user: a lock file in the user's data folder, held for the program's life
// and given up by the system when the program ends, however it ends.
#include <memory>
#include <string>

class QLockFile;

namespace runora {

class SingleInstanceLock {
 public:
  explicit SingleInstanceLock(const std::string& folder);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // False when another running program of this user holds the lock.
  bool acquired() const { return acquired_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  bool acquired_ = false;
};

}  // namespace runora
