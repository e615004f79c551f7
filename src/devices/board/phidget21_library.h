#pragma once
// The vendor's board library (the Phidget21 C library), loaded at run time when it is installed.
// Only the handful of C functions the board object needs are looked up, through function-pointer
// types of our own that match their C signatures. A loaded library is never unloaded: its own
// threads may still be running when our objects are gone.
#include <memory>
#include <string>

namespace runora {

class Phidget21Library {
 public:
  static constexpr const char* kFileName = "libphidget21.so.0";
  static constexpr int kOk = 0;

  // The library's handles are opaque pointers; an interface-kit handle is also a device handle.
  using Handle = void*;
  using AttachHandler = int (*)(Handle device, void* user);
  using InputChangeHandler = int (*)(Handle device, void* user, int index, int state);

  using InterfaceKitCreate = int (*)(Handle* device);
  using Open = int (*)(Handle device, int serial);
  using WaitForAttachment = int (*)(Handle device, int milliseconds);
  using GetInt = int (*)(Handle device, int* value);
  using GetText = int (*)(Handle device, const char** text);
  using GetLibraryVersion = int (*)(const char** text);
  using GetIndexed = int (*)(Handle device, int index, int* state);
  using SetIndexed = int (*)(Handle device, int index, int state);
  using SetAttachHandler = int (*)(Handle device, AttachHandler handler, void* user);
  using SetInputChangeHandler = int (*)(Handle device, InputChangeHandler handler, void* user);
  using Release = int (*)(Handle device);
  using GetErrorDescription = int (*)(int code, const char** text);

  // The library in `file` (a name the dynamic loader searches for, or a path), loaded once per
  // process and kept. Never nullptr; see available() and problem().
  static std::shared_ptr<const Phidget21Library> load(const std::string& file = kFileName);

  bool available() const { return problem_.empty(); }
  // Why the library cannot be used ("libphidget21.so.0 is not installed (...)", "... lacks
  // CPhidget_open"); empty when it can.
  const std::string& problem() const { return problem_; }
  const std::string& file() const { return file_; }

  // Whether a board attaches within `wait_ms` (a board object is made, opened for any board and
  // closed again). False when the library is not usable.
  bool board_attaches(int wait_ms) const;
  // The library's own version text; empty when it gives none.
  std::string version_text() const;
  // The library's text for a result code, or "error <code>".
  std::string error_text(int code) const;

  InterfaceKitCreate interface_kit_create = nullptr;
  Open open = nullptr;
  WaitForAttachment wait_for_attachment = nullptr;
  GetInt get_serial_number = nullptr;
  GetText get_device_name = nullptr;
  GetText get_device_label = nullptr;
  GetLibraryVersion get_library_version = nullptr;
  GetInt get_input_count = nullptr;
  GetInt get_output_count = nullptr;
  GetIndexed get_input_state = nullptr;
  GetIndexed get_output_state = nullptr;
  SetIndexed set_output_state = nullptr;
  SetAttachHandler set_on_attach = nullptr;
  SetAttachHandler set_on_detach = nullptr;
  SetInputChangeHandler set_on_input_change = nullptr;
  Release close = nullptr;
  Release remove = nullptr;                              // CPhidget_delete
  GetErrorDescription get_error_description = nullptr;  // optional

  explicit Phidget21Library(std::string file);

 private:
  std::string file_;
  std::string problem_;
};

// A text the library handed out: up to its first NUL, at most `limit` characters, empty for null.
std::string library_text(const char* text, std::size_t limit = 255);

}  // namespace runora
