#include "main_window/startup/single_instance_lock.h"

#include <QDir>
#include <QLockFile>

namespace runora {

SingleInstanceLock::SingleInstanceLock(const std::string& folder) {
  QDir().mkpath(QString::fromStdString(folder));
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(folder) + QStringLiteral("/Runora_HDMI.lock"));
  // A lock left by a program that died is taken over at once (its process is gone).
  lock_->setStaleLockTime(0);
  acquired_ = lock_->tryLock(0);
}

SingleInstanceLock::~SingleInstanceLock() {
  if (acquired_) lock_->unlock();
}

}  // namespace runora
