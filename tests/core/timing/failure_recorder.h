#pragma once
// Collects what routines hand to the common error handler while a test runs.
#include <vector>

#include "infra/error_handler.h"

namespace runora::test {

class FailureRecorder {
 public:
  FailureRecorder() {
    previous_ = install_error_report_sink([this](const FailureRecord& r) { records.push_back(r); });
  }
  ~FailureRecorder() { install_error_report_sink(previous_); }
  FailureRecorder(const FailureRecorder&) = delete;
  FailureRecorder& operator=(const FailureRecorder&) = delete;

  std::vector<FailureRecord> records;

 private:
  ErrorReportSink previous_;
};

}  // namespace runora::test
