/*
 * Routes caught failures to one report sink. report_failure and report_failure_at number the
 * exception through failure_of and add the location text and the caller's line. DAV_Error_Handler
 * then traces the report and hands a FailureRecord to the sink. The sink is state shared by the
 * whole process: it writes to standard error by default, and install_error_report_sink swaps it
 * and returns the old one.
 */
#include "infra/error_handler.h"

#include <iostream>
#include <new>

#include "infra/failure.h"
#include "infra/trace.h"

namespace runora {
namespace {

void report_to_stderr(const FailureRecord& r) {
  std::cerr << "error " << r.number << ", " << r.description << " at " << r.location << ", line: " << r.line;
  if (!r.info.empty()) std::cerr << " (" << r.info << ")";
  std::cerr << '\n';
}

// A function-local static, so the default sink is already in place on first use, before any
// installer runs.
ErrorReportSink& sink() {
  static ErrorReportSink s = report_to_stderr;
  return s;
}

}  // namespace

std::string Container::where(std::string_view routine) const {
  std::string s(routine);
  s += " of ";
  s += kind;
  s += ' ';
  s += name;
  return s;
}

FailureRecord failure_of(const std::exception& e) {
  FailureRecord r;
  // A Failure is tested first so that it keeps its own number; an exception that matches no case
  // is numbered unexpected and keeps its what() text.
  if (const auto* f = dynamic_cast<const Failure*>(&e)) {
    r.number = f->number();
    r.description = f->description();
  } else if (dynamic_cast<const std::bad_alloc*>(&e)) {
    r.number = failure_number::out_of_memory;
    r.description = "Out of memory";
  } else if (dynamic_cast<const std::out_of_range*>(&e)) {
    r.number = failure_number::out_of_range;
    r.description = std::string("Subscript out of range: ") + e.what();
  } else {
    r.number = failure_number::unexpected;
    r.description = e.what();
  }
  return r;
}

void DAV_Error_Handler(const std::string& description, int number, long line, const std::string& location,
                       const std::string& info) {
  Trace_Items("*DAV_error_handler1, ", number, ",", line, ",", location);
  const FailureRecord record{description, number, line, location, info};
  // The handler never hands a failure back to the routine that reported one.
  try {
    if (sink()) sink()(record);
  } catch (const std::exception& e) {
    std::cerr << "*Error in Error_form " << e.what() << '\n';
  }
}

void report_failure(const Container& container, std::string_view routine, const std::exception& e,
                    std::string_view info, SourceLocation at) {
  FailureRecord r = failure_of(e);
  DAV_Error_Handler(r.description, r.number, static_cast<long>(at.line()), container.where(routine), std::string(info));
}

void report_failure_at(std::string_view location, const std::exception& e, SourceLocation at) {
  FailureRecord r = failure_of(e);
  DAV_Error_Handler(r.description, r.number, static_cast<long>(at.line()), std::string(location));
}

ErrorReportSink install_error_report_sink(ErrorReportSink s) {
  ErrorReportSink previous = std::move(sink());
  // Installing an empty sink brings back the standard-error writer.
  sink() = s ? std::move(s) : ErrorReportSink(report_to_stderr);
  return previous;
}

}  // namespace runora
