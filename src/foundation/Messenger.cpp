/*
 * Holds the single handler table that all the Messenger templates share.
 */
#include "foundation/Messenger.h"

namespace Common {

std::unordered_map<std::type_index, Messenger::List>& Messenger::Handlers() {
    static std::unordered_map<std::type_index, List> handlers;
    return handlers;
}

}  // namespace Common
