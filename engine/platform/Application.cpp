/*
 * Keeps the quit request in one process-wide flag that nothing here clears.
 */
#include "engine/platform/Application.h"

namespace engine {

namespace {
bool g_quit = false;
}

std::string Application::Version() { return "1.0.0"; }
void Application::Quit() { g_quit = true; }
bool Application::IsQuitRequested() { return g_quit; }

}  // namespace engine
