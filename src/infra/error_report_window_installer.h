#pragma once
// Makes the report window the program's error sink for as long as this object lives: the window
// is made on the first failure and destroyed with this object, which puts the previous sink back.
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
  std::unique_ptr<DAV_error_form> window_;
  ErrorReportSink previous_;
};

}  // namespace runora
