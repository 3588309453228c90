#pragma once
// The offscreen screen the window tests run on. The offscreen platform reads
// its screens from a configuration file; without one it makes an 800 x 800
// screen, smaller than any screen the program is made for.
#include <QSize>
#include <QString>

#include <filesystem>

// Writes a configuration of one screen of that size into the file; false
// when it cannot be written.
bool WriteOffscreenScreenConfig(const std::filesystem::path& file, QSize size);

// The QT_QPA_PLATFORM value that gives a program started by a test the same
// screen as the test's own, with its configuration written into the folder;
// plain "offscreen" when it cannot be written.
QString OffscreenPlatformLikeThisOne(const std::filesystem::path& folder);
