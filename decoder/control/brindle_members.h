// The members of the dispatch interface _DBrindle: identifiers, names and argument types.
#pragma once

#include <span>

#include "dispatch_member.h"

namespace brindle::control {

std::span<const DispatchMember> BrindleMembers();

}  // namespace brindle::control
