#include "infra/error_report_window_installer.h"

#include <QCoreApplication>
#include <QThread>

#include "infra/dav_error_form.h"

namespace runora {

ErrorReportWindowInstaller::ErrorReportWindowInstaller() : context_(std::make_unique<QObject>()) {
  previous_ = install_error_report_sink([this](const FailureRecord& failure) {
    // Windows live on the UI thread only: a report from a device thread is handed over to it.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
      QMetaObject::invokeMethod(context_.get(), [this, failure] { show(failure); }, Qt::QueuedConnection);
      return;
    }
    show(failure);
  });
}

void ErrorReportWindowInstaller::show(const FailureRecord& failure) {
  if (!window_) window_ = std::make_unique<DAV_error_form>();
  window_->DAV_Error_Handler(failure);
}

ErrorReportWindowInstaller::~ErrorReportWindowInstaller() {
  install_error_report_sink(std::move(previous_));
  window_.reset();
}

}  // namespace runora
