/*
 * Loads the board library with dlopen and fills the Phidget21Library function-pointer members by
 * looking up each symbol by name. The first failure is recorded in problem_, and any failure makes
 * available() false. load() keeps one instance per file name behind a mutex, so every caller
 * asking for the same file shares one set of pointers. The helpers board_attaches, version_text
 * and error_text call through those pointers and return false, empty text or generic text when the
 * library gives nothing.
 */
#include "board/phidget21_library.h"

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <mutex>

namespace runora {
namespace {

template <class Function>
bool look_up(void* module, const char* name, Function& slot, std::string& problem, const std::string& file) {
  // Clears any error left over from an earlier dl call, so that only this lookup's outcome is
  // pending.
  dlerror();
  void* symbol = dlsym(module, name);
  if (!symbol) {
    // Only the first missing symbol is recorded, so problem() names one symbol. Lookups still go
    // on, so the later slots are filled where their symbols exist.
    if (problem.empty()) problem = file + " lacks " + name + "; the board library cannot be used";
    return false;
  }
  // POSIX guarantees that a symbol's address converts to a function pointer.
  slot = reinterpret_cast<Function>(symbol);
  return true;
}

}  // namespace

// strnlen never reads past limit bytes. A text with no NUL within the first 255 bytes is cut to
// 255 characters.
std::string library_text(const char* text, std::size_t limit) {
  if (!text) return {};
  return std::string(text, strnlen(text, limit));
}

Phidget21Library::Phidget21Library(std::string file) : file_(std::move(file)) {
  // RTLD_NOW resolves the library's own references at load time, so an incomplete install fails
  // here and not at a later call. RTLD_LOCAL keeps its symbols out of the global lookup.
  void* module = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* reason = dlerror();
    // dlerror() may return null, and "not found" stands in for it then.
    problem_ = file_ + " is not installed (" + (reason ? reason : "not found") + ")";
    return;
  }
  // Deliberately never closed, also when a symbol is missing: the library may have started
  // threads of its own while it was being loaded.
  look_up(module, "CPhidgetInterfaceKit_create", interface_kit_create, problem_, file_);
  look_up(module, "CPhidget_open", open, problem_, file_);
  look_up(module, "CPhidget_waitForAttachment", wait_for_attachment, problem_, file_);
  look_up(module, "CPhidget_getSerialNumber", get_serial_number, problem_, file_);
  look_up(module, "CPhidget_getDeviceName", get_device_name, problem_, file_);
  look_up(module, "CPhidget_getDeviceLabel", get_device_label, problem_, file_);
  look_up(module, "CPhidget_getLibraryVersion", get_library_version, problem_, file_);
  look_up(module, "CPhidgetInterfaceKit_getInputCount", get_input_count, problem_, file_);
  look_up(module, "CPhidgetInterfaceKit_getOutputCount", get_output_count, problem_, file_);
  look_up(module, "CPhidgetInterfaceKit_getInputState", get_input_state, problem_, file_);
  look_up(module, "CPhidgetInterfaceKit_getOutputState", get_output_state, problem_, file_);
  look_up(module, "CPhidgetInterfaceKit_setOutputState", set_output_state, problem_, file_);
  look_up(module, "CPhidget_set_OnAttach_Handler", set_on_attach, problem_, file_);
  look_up(module, "CPhidget_set_OnDetach_Handler", set_on_detach, problem_, file_);
  look_up(module, "CPhidgetInterfaceKit_set_OnInputChange_Handler", set_on_input_change, problem_, file_);
  look_up(module, "CPhidget_close", close, problem_, file_);
  look_up(module, "CPhidget_delete", remove, problem_, file_);
  // The error-description lookup writes into a separate string that is then discarded, so its
  // absence leaves available() true. error_text() then falls back to "error <code>".
  std::string optional_problem;
  look_up(module, "CPhidget_getErrorDescription", get_error_description, optional_problem, file_);
}

std::shared_ptr<const Phidget21Library> Phidget21Library::load(const std::string& file) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Phidget21Library>> loaded;
  const std::lock_guard lock(mutex);
  // For a new name, operator[] inserts an empty pointer, which the first caller fills. A failed
  // load is cached as well, so later calls with the same file return the same unavailable object.
  std::shared_ptr<const Phidget21Library>& entry = loaded[file];
  if (!entry) entry = std::make_shared<const Phidget21Library>(file);
  return entry;
}

bool Phidget21Library::board_attaches(int wait_ms) const {
  if (!available()) return false;
  Handle device = nullptr;
  // A success code that still yields a null handle is treated as a failure.
  if (interface_kit_create(&device) != kOk || !device) return false;
  bool attached = false;
  // -1 asks the library for any board. close() follows only a successful open().
  if (open(device, -1) == kOk) {
    attached = wait_for_attachment(device, wait_ms) == kOk;
    close(device);
  }
  // The handle is deleted whether or not open() succeeded, because create() did succeed.
  remove(device);
  return attached;
}

std::string Phidget21Library::version_text() const {
  if (!get_library_version) return {};
  const char* text = nullptr;
  if (get_library_version(&text) != kOk) return {};
  return library_text(text);
}

std::string Phidget21Library::error_text(int code) const {
  const char* text = nullptr;
  // An empty description counts as none. For example, code 5 with the text "Timed out" gives
  // "Timed out (5)", and without a text it gives "error 5".
  if (get_error_description && get_error_description(code, &text) == kOk && text && *text) {
    return library_text(text) + " (" + std::to_string(code) + ")";
  }
  return "error " + std::to_string(code);
}

}  // namespace runora
