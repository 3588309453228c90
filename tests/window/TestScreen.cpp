#include "TestScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <fstream>

bool WriteOffscreenScreenConfig(const std::filesystem::path& file, QSize size)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": " << size.width()
        << ", \"height\": " << size.height() << ", \"logicalDpi\": 96, \"dpr\": 1}]}\n";
    out.close();
    return bool(out);
}

QString OffscreenPlatformLikeThisOne(const std::filesystem::path& folder)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const std::filesystem::path file = folder / "offscreen-screen.json";
    if (!screen || !WriteOffscreenScreenConfig(file, screen->geometry().size()))
        return "offscreen";
    return "offscreen:configfile=" + QString::fromStdString(file.string());
}
