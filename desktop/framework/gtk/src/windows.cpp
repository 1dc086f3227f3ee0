// Windows and their web views: size, colours, scripts, navigation policy,
// permission requests, title, and the remembered geometry.
#include <cstdio>

#include "gtk_internal.h"

namespace velmora::gtk {

namespace {
bool parse_colour(const std::string& text, GdkRGBA& out) { return !text.empty() && gdk_rgba_parse(&out, text.c_str()); }

std::string uri_origin(const char* uri) {
  if (!uri) return {};
  std::string s(uri);
  auto scheme_end = s.find("://");
  if (scheme_end == std::string::npos) return {};
  auto path_start = s.find_first_of("/?#", scheme_end + 3);
  return s.substr(0, path_start);
}

bool opens_externally(const std::string& uri) {
  return uri.starts_with("https://") || uri.starts_with("http://") || uri.starts_with("mailto:");
}

void open_externally(const std::string& uri) {
#ifdef VELMORA_TEST_BUILD
  // Test builds can be asked to write the address down instead of starting a
  // browser, so tests see what the user's browser would have been given.
  if (const char* record = g_getenv("VELMORA_TEST_OPENED_LINKS"); record && *record) {
    if (std::FILE* file = std::fopen(record, "a")) {
      std::fprintf(file, "%s\n", uri.c_str());
      std::fclose(file);
    }
    return;
  }
#endif
  // Without a handler for the address nothing opens, and nobody is told.
  auto context = adopt_gobject(new_launch_context());
  g_app_info_launch_default_for_uri(uri.c_str(), context.get(), nullptr);
}

// The page stays on the embedded origin: navigations elsewhere (a dropped file,
// an external link) are refused; links meant for the system handler, and a
// script's move to a secure address elsewhere, go there.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  std::string target = uri ? uri : "";
  bool user_click = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;

  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    if (opens_externally(target)) open_externally(target);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (uri_origin(uri) == kAssetOrigin || target == "about:blank") return FALSE;
  if (user_click && opens_externally(target)) {
    open_externally(target);
  } else if (webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER &&
             target.starts_with("https://")) {
    // A script sending the page to a secure address elsewhere (a provider's
    // sign-in) goes to the system browser; the window keeps the app. Frames
    // cannot get here: the page's policy limits frames to the app's origin.
    open_externally(target);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Device permissions are answered, never left pending: the kinds the window's
// spec lists are granted to its own embedded page, everything else is refused.
gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
  auto* w = static_cast<NativeWindow*>(data);
  const auto kind =
      WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request) ? fw::PagePermission::geolocation : fw::PagePermission::other;
  const char* uri = webkit_web_view_get_uri(view);
  if (fw::grants_permission(w->granted_permissions, kind, uri ? uri : "", kAssetOrigin)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

// A new page load: what the previous document was given is no longer its own.
// The process's first page also tells the facilities that it arrived.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto* w = static_cast<NativeWindow*>(data);
  ++w->document;
  w->owner->application().notify_first_page(*w->owner);
}

void on_title_changed(WebKitWebView* view, GParamSpec*, gpointer data) {
  auto* w = static_cast<NativeWindow*>(data);
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(w->window, title && *title ? title : w->fallback_title.c_str());
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  if (uri && opens_externally(uri)) open_externally(uri);
  return nullptr;  // pages open no windows of their own
}

void record_state(NativeWindow* w) {
  fw::WindowStateStore* store = w->owner->window_state_store();
  if (!store) return;
  store->update_state(w->label, w->state);
}

// Once per window: its first frame is on screen.
gboolean on_first_draw(GtkWidget* widget, cairo_t*, gpointer data) {
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(on_first_draw), data);
  static_cast<NativeWindow*>(data)->owner->window_drawn();
  return FALSE;
}

gboolean on_configure(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto* w = static_cast<NativeWindow*>(data);
  if (!w->state.maximized && !w->state.fullscreen) {
    gtk_window_get_size(GTK_WINDOW(widget), &w->state.width, &w->state.height);
    gtk_window_get_position(GTK_WINDOW(widget), &w->state.x, &w->state.y);
    w->state.has_position = true;
  }
  record_state(w);
  return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* w = static_cast<NativeWindow*>(data);
  w->state.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  w->state.fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  record_state(w);
  return FALSE;
}

gboolean on_delete(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto* w = static_cast<NativeWindow*>(data);
  w->state.visible = gtk_widget_get_visible(widget);
  w->state.decorated = gtk_window_get_decorated(GTK_WINDOW(widget));
  record_state(w);
  return FALSE;  // close it
}

void on_destroy(GtkWidget*, gpointer data) {
  auto* w = static_cast<NativeWindow*>(data);
  std::string label = w->label;
  w->owner->window_destroyed(label);  // frees w
}

}  // namespace

void apply_saved_state(NativeWindow& w, const fw::WindowState& s, unsigned flags, int min_w, int min_h) {
  if ((flags & fw::kStateSize) && s.width > 0 && s.height > 0) {
    gtk_window_resize(w.window, std::max(s.width, min_w), std::max(s.height, min_h));
    w.state.width = std::max(s.width, min_w);
    w.state.height = std::max(s.height, min_h);
  }
  if ((flags & fw::kStatePosition) && s.has_position) {
    gtk_window_move(w.window, s.x, s.y);
    w.state.x = s.x;
    w.state.y = s.y;
    w.state.has_position = true;
  }
  if (flags & fw::kStateDecorations) gtk_window_set_decorated(w.window, s.decorated);
  if ((flags & fw::kStateMaximized) && s.maximized) gtk_window_maximize(w.window);
  if ((flags & fw::kStateFullscreen) && s.fullscreen) gtk_window_fullscreen(w.window);
}

fw::Result<NativeWindow*> create_native_window(GtkAppHandle& app, const fw::WindowSpec& spec) {
  auto native = std::make_unique<NativeWindow>();
  NativeWindow* w = native.get();
  w->label = spec.label;
  w->fallback_title = spec.title;
  w->granted_permissions = spec.granted_permissions;
  w->owner = &app;

  auto manager = adopt_gobject(webkit_user_content_manager_new());
  // The bridge comes first, then the window's own script; top frame only, before page scripts.
  for (const std::string& source :
       {fw::bridge_init_script(fw::bridge_key(), spec.label, kAssetOrigin), spec.init_script}) {
    if (source.empty()) continue;
    GOwned<WebKitUserScript, webkit_user_script_unref> script(
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(manager.get(), script.get());
  }
  attach_script_bridge(*w, manager.get());

  GtkWidget* view_widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.web_context(),
                                                   "user-content-manager", manager.get(),
#ifdef VELMORA_TEST_BUILD
                                                   "is-controlled-by-automation", app.options().automation,
#endif
                                                   nullptr));
  w->webview = WEBKIT_WEB_VIEW(view_widget);

  WebKitSettings* settings = webkit_web_view_get_settings(w->webview);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  if (!app.accelerated_compositing()) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  GtkWidget* window_widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  w->window = GTK_WINDOW(window_widget);
  gtk_window_set_title(w->window, spec.title.c_str());
  gtk_window_set_role(w->window, spec.label.c_str());

  GdkRGBA colour;
  if (parse_colour(spec.background_color, colour)) {
    auto css = adopt_gobject(gtk_css_provider_new());
    std::string rule = "window { background-color: " + spec.background_color + "; }";
    gtk_css_provider_load_from_data(css.get(), rule.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window_widget), GTK_STYLE_PROVIDER(css.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    webkit_web_view_set_background_color(w->webview, &colour);
  }
  if (spec.width > 0 && spec.height > 0) gtk_window_set_default_size(w->window, spec.width, spec.height);
  if (spec.min_width > 0 || spec.min_height > 0) {
    GdkGeometry geometry{};
    geometry.min_width = spec.min_width;
    geometry.min_height = spec.min_height;
    gtk_window_set_geometry_hints(w->window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_resizable(w->window, spec.resizable);
  w->state.width = spec.width;
  w->state.height = spec.height;

  gtk_container_add(GTK_CONTAINER(window_widget), view_widget);

  g_signal_connect(w->webview, "decide-policy", G_CALLBACK(on_decide_policy), w);
  g_signal_connect(w->webview, "permission-request", G_CALLBACK(on_permission_request), w);
  g_signal_connect(w->webview, "notify::title", G_CALLBACK(on_title_changed), w);
  g_signal_connect(w->webview, "load-changed", G_CALLBACK(on_load_changed), w);
  g_signal_connect(w->webview, "create", G_CALLBACK(on_create), w);
  attach_body_carrier(*w);
  attach_print_handling(*w);
  g_signal_connect_after(window_widget, "draw", G_CALLBACK(on_first_draw), w);
  g_signal_connect(window_widget, "configure-event", G_CALLBACK(on_configure), w);
  g_signal_connect(window_widget, "window-state-event", G_CALLBACK(on_window_state), w);
  g_signal_connect(window_widget, "delete-event", G_CALLBACK(on_delete), w);
  g_signal_connect(window_widget, "destroy", G_CALLBACK(on_destroy), w);

  if (fw::WindowStateStore* store = app.window_state_store()) {
    if (auto saved = store->saved_state(spec.label)) {
      apply_saved_state(*w, *saved, store->flags(), spec.min_width, spec.min_height);
    }
  }

  std::string url = spec.url;
  if (url.find("://") == std::string::npos) {
    url = std::string(kAssetOrigin) + "/" + (url.starts_with("/") ? url.substr(1) : url);
  }
  webkit_web_view_load_uri(w->webview, url.c_str());

  app.register_window(std::move(native));
  return w;
}

}  // namespace velmora::gtk
