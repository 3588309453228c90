#pragma once
// Message boxes for windows that cannot reach the main program's own box:
// the main program installs a host that shows its box; without one a plain
// message box is shown through the dialog service.
#include <string>

class QWidget;

class TMessageHost {
public:
    virtual ~TMessageHost() = default;
    virtual void ShowMessage(QWidget* owner, const std::string& text, const std::string& title, bool error) = 0;
};

// Installs a host (not owned); null goes back to the plain message box.
void SetMessageHost(TMessageHost* host);
// The error box with the text under the title; returns when it is closed.
void ShowHostedError(QWidget* owner, const std::string& text, const std::string& title);
