#include "app/UFExport.h"

TFormExport* FormExport = nullptr;
