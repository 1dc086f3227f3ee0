// What the shell sets in its own environment for its engine, and the launch
// context that keeps it from the programs the shell starts (a browser for a
// link, a mail program): they decide for themselves.
#include <string>
#include <vector>

#include "gtk_internal.h"

namespace velmora::gtk {

namespace {
// Written only before any other thread runs; read afterwards.
std::vector<std::string> set_here;
}  // namespace

void set_for_engine(const char* name, const char* value) {
  g_setenv(name, value, TRUE);
  set_here.emplace_back(name);
}

GAppLaunchContext* new_launch_context() {
  GAppLaunchContext* context = g_app_launch_context_new();
  for (const std::string& name : set_here) g_app_launch_context_unsetenv(context, name.c_str());
  return context;
}

}  // namespace velmora::gtk
