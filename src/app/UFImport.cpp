#include "app/UFImport.h"

TFormImport* FormImport = nullptr;
