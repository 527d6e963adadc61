#include "analysis/PartialFunction.h"

#include <algorithm>

bool TPartialFunction::HasDontCares() const
{
    return std::any_of(DontCare.begin(), DontCare.end(), [](std::uint64_t w) { return w != 0; });
}
