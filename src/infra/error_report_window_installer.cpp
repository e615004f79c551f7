/*
 * Routes failures to a report window, made on first use, while the object lives.
 */
#include "infra/error_report_window_installer.h"

#include "infra/dav_error_form.h"

namespace runora {

ErrorReportWindowInstaller::ErrorReportWindowInstaller() {
  previous_ = install_error_report_sink([this](const FailureRecord& failure) {
    if (!window_) window_ = std::make_unique<DAV_error_form>();
    window_->DAV_Error_Handler(failure);
  });
}

ErrorReportWindowInstaller::~ErrorReportWindowInstaller() {
  // The old sink goes back before the window is destroyed, so no later failure reaches it.
  install_error_report_sink(std::move(previous_));
  window_.reset();
}

}  // namespace runora
