// Replaced by the GTK/WebKit adapter.
