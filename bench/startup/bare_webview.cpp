// The floor for the start-up benchmark: the least a WebKitGTK program does to
// show the same page. One window, one web view, the built interface served
// from disk under a secure custom scheme, with the rendering policy given:
// "off" turns compositing off the way the shell does, with the engine's own
// switch in the environment before the engine starts and the per-view policy.
//
//   bare_webview <built-interface-dir> [--compositing=off|default]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

static std::string g_root;

static void serve(WebKitURISchemeRequest* request, gpointer) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.empty() || path == "/") path = "/index.html";
  gchar* contents = nullptr;
  gsize length = 0;
  std::string file = g_root + path;
  if (!g_file_get_contents(file.c_str(), &contents, &length, nullptr)) {
    file = g_root + "/index.html";  // client-side routes get the page
    if (!g_file_get_contents(file.c_str(), &contents, &length, nullptr)) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
  }
  const char* mime = "application/octet-stream";
  if (g_str_has_suffix(file.c_str(), ".html")) mime = "text/html";
  else if (g_str_has_suffix(file.c_str(), ".js") || g_str_has_suffix(file.c_str(), ".mjs")) mime = "text/javascript";
  else if (g_str_has_suffix(file.c_str(), ".css")) mime = "text/css";
  else if (g_str_has_suffix(file.c_str(), ".json")) mime = "application/json";
  else if (g_str_has_suffix(file.c_str(), ".svg")) mime = "image/svg+xml";
  else if (g_str_has_suffix(file.c_str(), ".png")) mime = "image/png";
  GInputStream* stream = g_memory_input_stream_new_from_data(contents, static_cast<gssize>(length), g_free);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(length), mime);
  g_object_unref(stream);
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <built-interface-dir> [--compositing=off|default]\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  bool compositing_off = argc == 3 && std::string(argv[2]) == "--compositing=off";
  if (compositing_off) g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
  gtk_init(nullptr, nullptr);
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "bare-ui", serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "bare-ui");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare-ui");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 860);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  if (compositing_off) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare-ui://localhost/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
