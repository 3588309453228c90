#include "model/XgLookup.h"

namespace {
const XgLookup defaultLookup;
const XgLookup* currentLookup = &defaultLookup;
}  // namespace

const XgLookup& CurrentXgLookup()
{
    return *currentLookup;
}

void SetXgLookup(const XgLookup* lookup)
{
    currentLookup = lookup ? lookup : &defaultLookup;
}

XG_NAMING_PASS::XG_NAMING_PASS() : lookup_(CurrentXgLookup())
{
    lookup_.BeginNamingPass();
}

XG_NAMING_PASS::~XG_NAMING_PASS()
{
    lookup_.EndNamingPass();
}
