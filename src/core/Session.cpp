#include "core/Session.h"

namespace dietary {

Session& session()
{
    static Session instance;
    return instance;
}

} // namespace dietary
