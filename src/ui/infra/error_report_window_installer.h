#pragma once
// Makes the report window the program's error sink for as long as this object lives: the window
// is made on the first failure and destroyed with this object, which puts the previous sink back.
#include <QObject>

#include <memory>

#include "infra/error_handler.h"

namespace runora {

class DAV_error_form;

class ErrorReportWindowInstaller {
 public:
  ErrorReportWindowInstaller();
  ~ErrorReportWindowInstaller();
  ErrorReportWindowInstaller(const ErrorReportWindowInstaller&) = delete;
  ErrorReportWindowInstaller& operator=(const ErrorReportWindowInstaller&) = delete;

  // The window, or nullptr before the first failure.
  DAV_error_form* window() const { return window_.get(); }

 private:
  void show(const FailureRecord& failure);

  // Reports handed over from other threads are queued on this object; with it they are dropped.
  std::unique_ptr<QObject> context_;
  std::unique_ptr<DAV_error_form> window_;
  ErrorReportSink previous_;
};

}  // namespace runora
