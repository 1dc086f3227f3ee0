/*
 * Checks how libcurl is brought in at run time. load_curl_library gives either a CurlLibrary or
 * the reason it failed, curl_library hands out one shared instance, and the HTTP plugin keeps
 * libcurl out of the process until on_first_page.
 */
#include "http/curl_library.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/fake_app_handle.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw::detail {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// RTLD_NOLOAD finds the library only if the process already has it, so asking does not load it. A
// hit still adds a reference, which dlclose gives back.
bool curl_is_loaded() {
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

const std::string* failure_of(const std::variant<CurlLibrary, std::string>& loaded) {
  return std::get_if<std::string>(&loaded);
}

TEST(CurlLibrary, SaysWhyALibraryCannotServe) {
  auto missing = load_curl_library("libvelmora-no-such-curl.so.4");
  ASSERT_TRUE(failure_of(missing));
  EXPECT_THAT(*failure_of(missing), HasSubstr("libvelmora-no-such-curl.so.4 could not be loaded: "));

  // libc opens without trouble, so this failure comes from the symbol check and not from opening
  // the file.
  auto not_curl = load_curl_library("libc.so.6");
  ASSERT_TRUE(failure_of(not_curl));
  EXPECT_EQ(*failure_of(not_curl), "libc.so.6 lacks curl_global_init");

  std::string error;
  const CurlLibrary* curl = curl_library(&error);
  ASSERT_NE(curl, nullptr) << error;
  EXPECT_NE(curl->multi_wakeup, nullptr);
  EXPECT_EQ(curl_library(), curl);  // loaded once
}

// In a process of its own (the other tests load libcurl as they go).
TEST(CurlLibraryDeathTest, TheHttpFacilityOpensLibcurlOnlyOnceTheFirstPageArrives) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code names the step that failed: 2 loaded before the start, 3 init, 4 loaded before
  // the first page, 5 still not loaded after 500 waits of 10 ms, about 5 s.
  EXPECT_EXIT(
      {
        if (curl_is_loaded()) std::_Exit(2);
        {
          velmora::testing::FakeAppHandle app;
          HttpPluginOptions options;
          options.api_base_url = "http://127.0.0.1:9/api/v1";
          auto http = make_http_plugin(options);
          if (!http->init(app).ok()) std::_Exit(3);
          std::this_thread::sleep_for(50ms);
          if (curl_is_loaded()) std::_Exit(4);
          http->on_first_page(app);  // loaded on the engine's thread: wait for it
          for (int i = 0; i < 500 && !curl_is_loaded(); ++i) std::this_thread::sleep_for(10ms);
        }
        std::_Exit(curl_is_loaded() ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velmora::fw::detail
