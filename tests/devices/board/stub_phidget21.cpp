// A stand-in for the vendor's board library with the same C functions, built as a shared library
// for the vendor board's tests. Like the real one it calls back on threads of its own: attach,
// then one input report per input (the starting burst), detach, and input changes. The test plays
// the board through the stub_* functions. Built once more without setOutputState, to try a library
// that lacks a function.
#include <atomic>
#include <memory>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using AttachHandler = int (*)(void*, void*);
using InputHandler = int (*)(void*, void*, int, int);

constexpr int kOk = 0;
constexpr int kNotAttached = 5;
constexpr int kOutOfBounds = 14;
constexpr int kInvalidArg = 4;
constexpr int kInputs = 8;
constexpr int kOutputs = 8;

struct StubKit {
  std::mutex mutex;
  AttachHandler on_attach = nullptr;
  void* attach_user = nullptr;
  AttachHandler on_detach = nullptr;
  void* detach_user = nullptr;
  InputHandler on_input = nullptr;
  void* input_user = nullptr;
  bool opened = false;
  int opened_with = 0;
  bool attached = false;
  int serial = 0;
  int inputs[kInputs] = {};
  int outputs[kOutputs] = {};
  std::vector<std::thread> threads;
};

std::mutex g_mutex;
StubKit* g_kit = nullptr;  // the board object the program created last
std::atomic<int> g_deleted{0};

void fire_attach(StubKit* kit) {
  AttachHandler h;
  void* u;
  int states[kInputs];
  {
    std::lock_guard lock(kit->mutex);
    kit->attached = true;
    h = kit->on_attach;
    u = kit->attach_user;
    std::memcpy(states, kit->inputs, sizeof states);
  }
  if (h) h(kit, u);
  InputHandler ih;
  void* iu;
  {
    std::lock_guard lock(kit->mutex);
    ih = kit->on_input;
    iu = kit->input_user;
  }
  for (int i = 0; i < kInputs; ++i) {
    if (ih) ih(kit, iu, i, states[i]);
  }
}

void fire_detach(StubKit* kit) {
  AttachHandler h;
  void* u;
  {
    std::lock_guard lock(kit->mutex);
    kit->attached = false;
    h = kit->on_detach;
    u = kit->detach_user;
  }
  if (h) h(kit, u);
}

void fire_input(StubKit* kit, int index, int state) {
  InputHandler h;
  void* u;
  {
    std::lock_guard lock(kit->mutex);
    if (!kit->attached) return;
    kit->inputs[index] = state;
    h = kit->on_input;
    u = kit->input_user;
  }
  if (h) h(kit, u, index, state);
}

void spawn(StubKit* kit, std::thread t) {
  std::lock_guard lock(kit->mutex);
  kit->threads.push_back(std::move(t));
}

void join_all(StubKit* kit) {
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(kit->mutex);
      threads.swap(kit->threads);
    }
    if (threads.empty()) return;
    for (std::thread& t : threads) t.join();
  }
}

StubKit* kit_of(void* handle) { return static_cast<StubKit*>(handle); }

}  // namespace

extern "C" {

int CPhidgetInterfaceKit_create(void** handle) {
  if (!handle) return kInvalidArg;
  auto* kit = new StubKit;
  *handle = kit;
  std::lock_guard lock(g_mutex);
  g_kit = kit;
  return kOk;
}

int CPhidget_open(void* handle, int serial) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  kit->opened = true;
  kit->opened_with = serial;
  return kOk;
}

int CPhidget_waitForAttachment(void* handle, int) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  return kit->attached ? kOk : 13;
}

int CPhidget_close(void* handle) {
  StubKit* kit = kit_of(handle);
  // Like the real library: closing waits for its event threads.
  join_all(kit);
  std::lock_guard lock(kit->mutex);
  kit->opened = false;
  return kOk;
}

int CPhidget_delete(void* handle) {
  StubKit* kit = kit_of(handle);
  join_all(kit);
  {
    std::lock_guard lock(g_mutex);
    if (g_kit == kit) g_kit = nullptr;
  }
  delete kit;
  ++g_deleted;
  return kOk;
}

int CPhidget_getSerialNumber(void* handle, int* serial) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  if (!kit->attached) return kNotAttached;
  *serial = kit->serial;
  return kOk;
}

int CPhidget_getDeviceName(void* handle, const char** text) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  if (!kit->attached) return kNotAttached;
  *text = "Stub InterfaceKit 8/8/8";
  return kOk;
}

int CPhidget_getDeviceLabel(void* handle, const char** text) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  if (!kit->attached) return kNotAttached;
  *text = "Finish";
  return kOk;
}

int CPhidget_getLibraryVersion(const char** text) {
  *text = "Phidget21 - Version 2.1.8 - Built stub";
  return kOk;
}

int CPhidget_getErrorDescription(int code, const char** text) {
  *text = code == kNotAttached ? "Device not attached." : code == kOutOfBounds ? "Index out of Bounds." : "Stub error.";
  return kOk;
}

int CPhidgetInterfaceKit_getInputCount(void*, int* count) {
  *count = kInputs;
  return kOk;
}

int CPhidgetInterfaceKit_getOutputCount(void*, int* count) {
  *count = kOutputs;
  return kOk;
}

int CPhidgetInterfaceKit_getInputState(void* handle, int index, int* state) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  if (!kit->attached) return kNotAttached;
  if (index < 0 || index >= kInputs) return kOutOfBounds;
  *state = kit->inputs[index];
  return kOk;
}

int CPhidgetInterfaceKit_getOutputState(void* handle, int index, int* state) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  if (!kit->attached) return kNotAttached;
  if (index < 0 || index >= kOutputs) return kOutOfBounds;
  *state = kit->outputs[index];
  return kOk;
}

#ifndef STUB_WITHOUT_SET_OUTPUT
int CPhidgetInterfaceKit_setOutputState(void* handle, int index, int state) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  if (!kit->attached) return kNotAttached;
  if (index < 0 || index >= kOutputs) return kOutOfBounds;
  kit->outputs[index] = state;
  return kOk;
}
#endif

int CPhidget_set_OnAttach_Handler(void* handle, AttachHandler handler, void* user) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  kit->on_attach = handler;
  kit->attach_user = user;
  return kOk;
}

int CPhidget_set_OnDetach_Handler(void* handle, AttachHandler handler, void* user) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  kit->on_detach = handler;
  kit->detach_user = user;
  return kOk;
}

int CPhidgetInterfaceKit_set_OnInputChange_Handler(void* handle, InputHandler handler, void* user) {
  StubKit* kit = kit_of(handle);
  std::lock_guard lock(kit->mutex);
  kit->on_input = handler;
  kit->input_user = user;
  return kOk;
}

// Playing the board, for the tests.

// The last created board object's serial open() was given, or -2 when there is none.
int stub_opened_with() {
  std::lock_guard lock(g_mutex);
  return g_kit && g_kit->opened ? g_kit->opened_with : -2;
}

int stub_deleted_count() { return g_deleted.load(); }

// Plugs the board in with these input states: attach, then the burst, from a thread of the library.
void stub_plug(int serial, const int* inputs) {
  std::lock_guard lock(g_mutex);
  if (!g_kit) return;
  StubKit* kit = g_kit;
  {
    std::lock_guard kit_lock(kit->mutex);
    kit->serial = serial;
    std::memcpy(kit->inputs, inputs, sizeof kit->inputs);
  }
  spawn(kit, std::thread(fire_attach, kit));
}

// Toggles `index` `count` times from one thread; with `detach_after` > 0 a second thread pulls the
// board out once the first has sent that many changes, while the rest are still coming.
void stub_flip(int index, int count, int detach_after) {
  std::lock_guard lock(g_mutex);
  if (!g_kit) return;
  StubKit* kit = g_kit;
  auto sent = std::make_shared<std::atomic<int>>(0);
  spawn(kit, std::thread([kit, index, count, sent] {
          for (int i = 0; i < count; ++i) {
            int state;
            {
              std::lock_guard kit_lock(kit->mutex);
              state = kit->inputs[index] ? 0 : 1;
            }
            fire_input(kit, index, state);
            ++*sent;
          }
        }));
  if (detach_after > 0) {
    spawn(kit, std::thread([kit, detach_after, sent] {
            while (sent->load() < detach_after) std::this_thread::yield();
            fire_detach(kit);
          }));
  }
}

void stub_unplug() {
  std::lock_guard lock(g_mutex);
  if (!g_kit) return;
  spawn(g_kit, std::thread(fire_detach, g_kit));
}

// Waits until every event the library started has been handed to the program's handlers.
void stub_settle() {
  StubKit* kit;
  {
    std::lock_guard lock(g_mutex);
    kit = g_kit;
  }
  if (kit) join_all(kit);
}

}  // extern "C"
