#include "lookups/WalkInRegister.h"

namespace dietary {

namespace {
WalkInRegisterOpener& opener()
{
    static WalkInRegisterOpener instance;
    return instance;
}
} // namespace

void setWalkInRegisterOpener(WalkInRegisterOpener o) { opener() = std::move(o); }
bool hasWalkInRegisterOpener() { return bool(opener()); }

bool showWalkInRegister(const WalkInRegisterRequest& request)
{
    if (opener())
        opener()(request);
    return false;
}

} // namespace dietary
