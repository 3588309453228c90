#pragma once
// The questions and messages the XG windows share.
#include <string>

class QWidget;

// Asks before a delete when the "DelConfirm" option is on; true without
// asking when it is off. An empty text asks the standard question.
bool AskDelete(QWidget* owner, const std::string& text = {});
// "Unable to save..." and the file's path, under "Error".
void ShowUnableToSave(QWidget* owner, const std::string& path);
