/*
 * Keeps the installed shell as a plain pointer, neither owned nor deleted here.
 */
#include "core/Shell.h"

namespace dietary {

namespace {
Shell* g_shell = nullptr;
}

Shell* shell() { return g_shell; }
void setShell(Shell* s) { g_shell = s; }
QWidget* shellWindow() { return g_shell ? g_shell->mainWidget() : nullptr; }

} // namespace dietary
