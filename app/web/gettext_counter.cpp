// glibc's gettext keeps a counter that engine/platform/language.cpp raises when the
// language changes, so that cached translations are looked up again. Emscripten's C
// library has gettext without that counter: the web build defines it, and nothing there
// reads it. (The page carries no translations: its texts are the English ones.)
extern "C" {
int _nl_msg_cat_cntr = 0;
}
