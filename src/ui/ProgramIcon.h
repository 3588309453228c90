#pragma once
// The program's picture, drawn rather than shipped: the window icon, the
// about box and the icon of the file association.
#include <QPixmap>

QPixmap ProgramPicture(int size = 64);
