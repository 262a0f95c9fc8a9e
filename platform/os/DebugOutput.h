#pragma once
// The debugger output: diagnostics for a developer, never shown to the user. Text goes out as
// given (the caller ends its lines); standard error receives it unless a handler takes it.
#include <functional>

using DebugOutputHandler = std::function<void(const char* text)>;

// Installs the handler (a test that reads the diagnostics); returns the previous one. An empty
// handler restores standard error.
DebugOutputHandler SetDebugOutputHandler(DebugOutputHandler handler);

void OutputDebugString(const char* text);
