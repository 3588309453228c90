#pragma once
// Closing a window that frees itself, now rather than later: its close runs
// (questions included) and it is gone before the caller goes on, so it
// cannot outlive what it shows.
template <typename Window>
void CloseWindowNow(Window*& global)
{
    Window* window = global;
    if (!window)
        return;
    window->close();
    delete window;
    global = nullptr;
}
