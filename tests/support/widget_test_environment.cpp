// Widget tests share one application object, made before the first test and removed after the
// last. It is the program's own application class, so its last-stop handling is tested too. The
// start click is counted but not played: the audio back end loads on threads of its own, which a
// test process may end in the middle of.
#include <gtest/gtest.h>

#include <memory>

#include "main_window/heat/start_sound.h"
#include "infra/runora_application.h"

namespace {

class WidgetTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "runora_widget_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<runora::RunoraApplication>(argc, argv);
    runora::StartSound::set_audible(false);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<runora::RunoraApplication> app_;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

}  // namespace
