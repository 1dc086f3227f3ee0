/*
 * Gives each test its own folders, loopback server, fake app and hand-off settings, and registers
 * the settings in the app state before the test body runs. The API base URL points at the fake
 * server, so tests script answers under /api/v1. Teardown stops the server before it waits for
 * workers.
 */
#pragma once
// A test application for browser hand-offs: temp data and log folders, a
// loopback service, fast pacing, and a wait for detached workers on teardown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "native_auth/handoff_runtime.h"
#include "native_auth/native_api.h"
#include "native_auth/native_session.h"
#include "support/fake_app_handle.h"
#include "support/fake_service.h"
#include "support/temp_dir.h"

namespace velmora::testing {

class HandoffFixture : public ::testing::Test {
 protected:
  HandoffFixture() : app({dir.str() + "/data", dir.str() + "/logs"}) {
    config = std::make_shared<NativeApiConfig>();
    config->base_url = service.origin() + "/api/v1";
    config->handoff_connect_timeout = std::chrono::milliseconds(1000);
    config->handoff_total_timeout = std::chrono::milliseconds(2000);
    app.state().manage(config);
    runtime = std::make_shared<HandoffRuntime>();
    runtime->poll_pause = std::chrono::milliseconds(5);
    runtime->poll_limit = std::chrono::milliseconds(3000);
    app.state().manage(runtime);
  }
  ~HandoffFixture() override {
    // Stopping first closes held connections, so a worker waiting for an answer does not use up
    // the wait below.
    service.stop();
    EXPECT_TRUE(wait_for_handoff_workers(std::chrono::seconds(10)));
  }

  std::filesystem::path pending_file() const { return dir.path() / "data" / "pending-native-handoff.json"; }
  std::string read(const std::filesystem::path& p) const {
    std::ifstream in(p);
    // A missing file reads as an empty string, so log() then returns no entries.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write(const std::filesystem::path& p, const std::string& text) const {
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on file for a read
    // that follows.
    std::ofstream(p) << text;
  }
  // "stage result" of every log line, in order.
  std::vector<std::string> log() const {
    std::vector<std::string> out;
    std::istringstream in(read(dir.path() / "logs" / "native-handoff.log"));
    for (std::string line; std::getline(in, line);) {
      auto stage = line.find(" stage=");
      auto result = line.find(" result=");
      // The markers are 7 and 8 characters long. In "t1 stage=open result=ok" they start at 2 and
      // 13, which gives "open ok". Every line must hold both, in this order.
      out.push_back(line.substr(stage + 7, result - stage - 7) + " " + line.substr(result + 8));
    }
    return out;
  }
  bool wait_workers() { return wait_for_handoff_workers(std::chrono::seconds(10)); }

  // Declaration order matters: app is built from dir's path, and dir is destroyed last, after
  // everything that uses its files.
  TempDir dir;
  FakeService service;
  FakeAppHandle app;
  std::shared_ptr<NativeApiConfig> config;
  std::shared_ptr<HandoffRuntime> runtime;
  NativeSessionPtr session = std::make_shared<NativeSession>();
};

}  // namespace velmora::testing
